// The wizard program: one window, the wizard model behind it.
#include "platform/os/windows.h"

#include "platform/os/dll_search_win32.h"
#include "platform/os/process_win32.h"
#include "wizard/main_window_win32.h"
#include "wizard/page_actions_win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    qm::KeepDllSearchInSystemFolder();
    // A drive without a medium gives an error result, not a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    qm::wizard::WizardModel model;
    qm::wizard::MainWindow window(model);
    if (!window.Create(showCommand)) return 1;
    qm::wizard::PageActions actions(model, window);

    qm::SetDialogNavigation(
        [&window](MSG& message) { return window.TranslateDialogMessage(message); });
    return qm::RunMessageLoop();
}
