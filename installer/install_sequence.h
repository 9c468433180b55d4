// Step 6: the menu patch, then the Launcher with its settings block in the runtime's
// place. Every file step either completes or is rolled back: whatever fails, the
// project folder keeps a runtime that starts the game.
#pragma once

#include <functional>
#include <string>

#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "wizard/wizard_model.h"

namespace qm {

inline constexpr int kLauncherResourceId = 101;

// Reads a resource of type "CUSTOM" of the running program by its id.
using ResourceReader = std::function<bool(int resourceId, Bytes& content)>;

// Writes the resource's bytes to a new file; an existing file is left as it is.
bool Aus_Resource_Speichern(const ResourceReader& resources, int Res_ID,
                            const std::string& Save_File, FileError* error = nullptr);

class InstallSequence {
public:
    InstallSequence(wizard::WizardModel& wizard, MessageBoxes& boxes, EventPump pump,
                    ResourceReader resources)
        : wizard_(wizard), boxes_(boxes), pump_(std::move(pump)),
          resources_(std::move(resources)) {}

    // The click on Label23. A click while a run is under way starts nothing.
    void Run();

private:
    bool Sequence();
    bool rename();
    bool Deploy(const std::string& staging);
    void ReportCompilationError(const FileError& failure);

    wizard::WizardModel& wizard_;
    MessageBoxes& boxes_;
    EventPump pump_;
    ResourceReader resources_;
    bool running_ = false;
};

}  // namespace qm
