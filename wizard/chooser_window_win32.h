// The chooser window "pordner": a drive list and a folder list over the Chooser logic.
#pragma once

#include <functional>
#include <memory>

#include "platform/os/message_box_win32.h"
#include "platform/window_toolkit/saved_focus_win32.h"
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

    // Opens the chooser owned by `owner` (the wizard window, which closes it as it
    // closes), or only makes it the foreground window when it is open.
    void Open(HWND owner);
    void Close();
    bool IsOpen() const { return window() != nullptr; }

private:
    // Boxes raised while the chooser is open are owned by it, so it is the window
    // activated again after them; once it has closed (the removal offer follows its OK)
    // they are the wizard's.
    class Boxes : public MessageBoxes {
    public:
        Boxes(const ChooserWindow& chooser, MessageBoxes& wizardBoxes,
              std::function<void()> changed)
            : chooserWindow_(chooser), wizardBoxes_(wizardBoxes), own_(std::move(changed)) {}
        MessageAnswer Show(const std::string& text, const std::string& title, MessageIcon icon,
                           MessageButtons buttons) override;

    private:
        const ChooserWindow& chooserWindow_;
        MessageBoxes& wizardBoxes_;
        CurrentWindowBoxes own_;
    };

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
    std::function<void()> changed_;
    Boxes boxes_;
    ui::SavedFocus focus_;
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
