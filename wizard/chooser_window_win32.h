// The chooser window "pordner": a drive list and a folder list over the Chooser logic.
#pragma once

#include <functional>
#include <memory>

#include "platform/os/message_box_win32.h"
#include "platform/window_toolkit/tooltips_win32.h"
#include "platform/window_toolkit/ui_win32.h"
#include "platform/window_toolkit/window_win32.h"
#include "wizard/chooser.h"
#include "wizard/folder_browser_win32.h"

namespace qm::wizard {

class ChooserWindow : public ui::Window {
public:
    // `changed` runs after every event that may have changed the wizard state.
    ChooserWindow(WizardModel& wizard, MessageBoxes& boxes, std::function<void()> changed);

    // Opens the chooser, or only brings it to the front when it is open. It has no
    // owner: it outlives the wizard window, as the program runs until both are closed.
    void Open();
    void Close();
    bool IsOpen() const { return window() != nullptr; }

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    void CreateControls();
    void ChangeDpi(int dpi, const RECT* suggested);
    int FolderLineHeight() const;
    void OnCommand(int id, int notification);
    void FillDrives();
    void FillFolders();
    void OpenSelectedFolder();
    void DrawFolderLine(const DRAWITEMSTRUCT& item) const;
    void AfterEvent();

    WizardModel& wizard_;
    MessageBoxes& boxes_;
    std::function<void()> changed_;
    Win32FolderBrowser browser_;
    std::unique_ptr<Chooser> chooser_;
    ui::Scale scale_;
    HWND drives_ = nullptr;
    HWND folders_ = nullptr;
    std::unique_ptr<ui::Tooltips> tooltips_;
    // Each line of the folder list: the folder behind it and how deep it stands.
    struct FolderLine {
        std::string path;
        std::size_t depth;
        bool open;  // the current folder and the ones above it
    };
    std::vector<FolderLine> folderLines_;
};

}  // namespace qm::wizard
