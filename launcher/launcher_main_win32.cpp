// The Launcher, installed as RPG_RT.exe in the game's folder: it reads the settings block
// at the end of its own file, shows the start logo, starts the real runtime RPG.res, runs
// the mouse translator while the game runs, and ends with the game.
#include "platform/os/windows.h"

#include <cstdlib>
#include <exception>

#include "installer/settings_block.h"
#include "launcher/own_file.h"
#include "launcher/startup_plan.h"
#include "logo/logo_window_win32.h"
#include "platform/os/dll_search_win32.h"
#include "platform/os/message_box_win32.h"
#include "platform/os/process_win32.h"
#include "platform/window_toolkit/dpi_win32.h"
#include "translator/translator_host_win32.h"

namespace qm::launcher {
namespace {

// Lets the windows and the translator's timers run while the logo stands. Without a timer
// from the system there is nothing to wait for: the game starts at once.
void DispatchMessagesFor(UINT milliseconds) {
    const UINT_PTR timer = SetTimer(nullptr, 0, milliseconds, nullptr);
    if (!timer) return;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == timer) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
}

// The logo stands until the game's window shows, so the desktop never shows between them;
// a game that ends first ends the wait too.
constexpr UINT kGameWindowPollMilliseconds = 10;

void KeepLogoUntilTheGameShows(HANDLE game, translator::TranslatorHost& layer) {
    const UINT_PTR timer = SetTimer(nullptr, 0, kGameWindowPollMilliseconds, nullptr);
    // A window of any of the game's processes: a runtime may start itself again.
    if (timer)
        WaitForProcessWhileDispatching(game, [&layer] { return layer.VisibleGameWindow() != nullptr; });
    KillTimer(nullptr, timer);
}

// A Launcher that fails while the layer holds an arrow lets go of it first: the game would
// go on walking. A kill from outside (TerminateProcess) runs no handler and stays out of reach.
translator::TranslatorHost* layerToRelease = nullptr;

LONG WINAPI ReleaseArrowOnCrash(EXCEPTION_POINTERS*) {
    if (layerToRelease) layerToRelease->ReleaseHeldArrow();
    return EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void ReleaseArrowOnTerminate() {
    if (layerToRelease) layerToRelease->ReleaseHeldArrow();
    std::abort();
}

class ReleaseArrowIfFailing {
public:
    explicit ReleaseArrowIfFailing(translator::TranslatorHost& layer) {
        layerToRelease = &layer;
        SetUnhandledExceptionFilter(&ReleaseArrowOnCrash);
        std::set_terminate(&ReleaseArrowOnTerminate);
    }
    ~ReleaseArrowIfFailing() { layerToRelease = nullptr; }
};

void TellStartFailed(const std::string& game, const FileError& error) {
    Win32MessageBoxes boxes;
    boxes.Show("Das Spiel konnte nicht gestartet werden:\n" + game + "\n\n" + error.description,
               " Fehler", MessageIcon::Critical, MessageButtons::Ok);
}

int Run(const OwnFile& own) {
    PropertyBag bag = ReadSettingsBlock(SettingsFile(own));
    const LauncherEntries entries = ReadLauncherEntries(bag);
    const std::string gameFile = GameFile(own);
    const StartupPlan plan = PlanStartup(entries, FileExists(gameFile));
    if (plan.endAtOnce) return 0;

    // The logo leaves the keyboard where it is: the game takes it when it starts. Under
    // Wine without a window manager, hiding a window that was active also stalls for two
    // seconds, which would stand between the logo and the game.
    LogoWindow logo({.activates = false});
    if (plan.showLogo) {
        // Made in the monitor's pixels, it is drawn sharp at the monitor's DPI.
        const ui::ThreadPixels monitorPixels(ui::ThreadPixels::kMonitor);
        logo.Show(entries.image, plan.framedLogo);
    }
    translator::TranslatorHost translator(
        [settings = plan.translator.value_or(translator::MouseSettings{})] { return settings; });
    if (plan.translator) translator.Start();
    const ReleaseArrowIfFailing releaseOnFailure(translator);
    if (!plan.startGameAtOnce) DispatchMessagesFor(kLogoMilliseconds);

    UniqueHandle game;
    FileError error;
    // The editor's test play passes its arguments through RPG_RT.exe.
    if (!StartProgram(gameFile, game, &error, ArgumentsAfterProgramName(GetCommandLineW()))) {
        logo.Close();
        // The cursor must be free again before the player is asked to click.
        translator.Stop();
        TellStartFailed(gameFile, error);
        return 1;
    }
    translator.FollowGame(GetProcessId(game.get()));
    if (logo.window()) KeepLogoUntilTheGameShows(game.get(), translator);
    logo.Close();
    // The picture is not needed while the game runs: a full-HD logo would hold 8 MB.
    bag = PropertyBag();
    WaitForProcessWhileDispatching(game.get(), nullptr);
    translator.Stop();
    return 0;
}

}  // namespace
}  // namespace qm::launcher

// The library's handler for an uncaught exception prints the exception's demangled type to a
// console the Launcher does not have; the demangler alone is a sixth of the image.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    qm::KeepDllSearchInSystemFolder();
    return qm::launcher::Run(qm::SplitOwnPath(qm::OwnProgramPath()));
}
