// The project-folder chooser: its start-up, the drive change and the classification of
// the chosen folder, with no window system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_steps/file_layer.h"
#include "platform/os/message_box.h"
#include "wizard/wizard_model.h"

namespace qm::wizard {

inline constexpr const char* kDefaultProjectFolder = "C:\\Programme\\ASCII\\RPG2000\\Project";

// What the drive and folder lists can tell about the machine.
class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // The drive entries as the drive list shows them, each beginning with "x:".
    virtual std::vector<std::string> DriveEntries() = 0;
    // The current folder on the drive of an entry, or nothing when it cannot be read.
    virtual std::optional<std::string> CurrentFolderOnDrive(const std::string& driveEntry) = 0;
};

class Chooser {
public:
    Chooser(WizardModel& wizard, MessageBoxes& boxes, FolderBrowser& browser,
            FileLayer& files = RealFiles())
        : wizard_(wizard), boxes_(boxes), browser_(browser), files_(files) {}

    // Runs when the chooser closes itself, before anything that follows the closing.
    void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    void Load();
    // The drive list gets a new entry, by the user or by the program.
    void ChangeDrive(const std::string& driveEntry);
    // The user opened a folder in the folder list.
    void OpenFolder(const std::string& folder) { folder_ = folder; }
    void ClickOk();
    void ClickClose() { Close(); }

    bool open() const { return open_; }
    const std::string& drive() const { return drive_; }
    const std::string& folder() const { return folder_; }

private:
    // The program selects a drive by its "x:" form.
    void SelectDrive(const std::string& letterAndColon);
    void DriveChange();
    void Refuse(const char* message);
    void Close();

    WizardModel& wizard_;
    MessageBoxes& boxes_;
    FolderBrowser& browser_;
    FileLayer& files_;
    std::function<void()> closeHandler_;
    bool open_ = true;
    std::string drive_;
    std::string folder_;
};

}  // namespace qm::wizard
