// Step 6: the menu patch, then the Launcher with its settings block in the runtime's
// place. The runtime is read once, at the click; every write comes from that buffer. A
// failing step takes back the ones before it and says what it could not put back; at
// every instant RPG_RT.exe starts the game.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "installer/folder_run.h"
#include "installer/menu_patcher.h"
#include "installer/project_files.h"
#include "installer/property_bag.h"
#include "installer/settings_block.h"
#include "platform/os/event_pump.h"
#include "platform/file_steps/file_layer.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "resources/launcher_resource.h"

namespace qm {

inline constexpr int kLauncherResourceId = QM_LAUNCHER_RESOURCE_ID;

// Reads a resource of type "CUSTOM" of the running program by its id.
using ResourceReader = std::function<bool(int resourceId, Bytes& content)>;

// Writes the resource's bytes, with the settings block `bag` added, to a new file; an
// existing file is left as it is. Given the runtime the Launcher stands in for, the
// Launcher shows the runtime's icon and version.
bool WriteLauncherFile(FileLayer& files, const ResourceReader& resources, int resourceId,
                       const PropertyBag& bag, const std::string& path,
                       FileError* error = nullptr, const Bytes* runtime = nullptr);

// One install, as the user asked for it at the click.
struct InstallRequest {
    std::string projectFolder;
    InstallMode mode = kNoFolder;
    std::string runtimePath;               // the runtime whose menus are patched
    std::optional<MenuFlags> menus;        // none: the menu bytes stay as they are
    std::optional<LauncherSettings> launcher;  // none: no Launcher is deployed
};

// Where a run shows how far it got.
class InstallReport {
public:
    virtual ~InstallReport() = default;
    virtual void Started() = 0;
    // Stopped before it changed anything: the way back is open again.
    virtual void Refused() = 0;
    virtual void Status(const std::string& text) = 0;
    // Everything asked for is in place.
    virtual void Succeeded() = 0;
};

class InstallSequence {
public:
    InstallSequence(InstallReport& report, MessageBoxes& boxes, EventPump pump,
                    ResourceReader resources, FileLayer& files = RealFiles())
        : report_(report), boxes_(boxes), pump_(std::move(pump)),
          resources_(std::move(resources)), files_(files) {}

    // The click on Label23. A click while a run is under way starts nothing.
    void Run(const InstallRequest& request);

private:
    bool Sequence(const InstallRequest& request);
    bool DeployLauncher(const InstallRequest& request, const LauncherSettings& launcher,
                        const Bytes* patchedRuntime, FileStepFailure& failed);
    bool RemoveLauncher(const InstallRequest& request, const Bytes* patchedRuntime,
                        const Bytes& unpatched, FileStepFailure& failed);
    bool Failed(FolderRun& run, const FileStepFailure& failed);
    void ReportRuntimeError(const std::string& runtimePath, const char* action,
                            const FileError& failure);
    void ReportFileStepFailure(const FileStepFailure& failed);

    InstallReport& report_;
    MessageBoxes& boxes_;
    EventPump pump_;
    ResourceReader resources_;
    FileLayer& files_;
    bool running_ = false;
};

}  // namespace qm
