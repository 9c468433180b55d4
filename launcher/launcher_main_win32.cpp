// The Launcher, installed as RPG_RT.exe in the game's folder: it reads the settings block
// at the end of its own file, shows the start logo, starts the real runtime RPG.res, runs
// the mouse translator while the game runs, and ends with the game.
#include "platform/os/windows.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "installer/settings_block.h"
#include "launcher/own_file.h"
#include "launcher/startup_plan.h"
#include "logo/logo_layout.h"
#include "logo/logo_window_win32.h"
#include "logo/picture_packing.h"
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

struct JobStart {
    void (*job)(void*, int);
    void* context;
    int index;
};

DWORD WINAPI RunJob(void* start) {
    const JobStart& s = *static_cast<const JobStart*>(start);
    s.job(s.context, s.index);
    return 0;
}

// Each job on a thread of its own, the last on the calling thread; a job whose thread
// cannot be had runs there too.
void RunOnThreads(int count, void (*job)(void* context, int index), void* context) {
    std::vector<JobStart> starts;
    for (int i = 0; i < count; ++i) starts.push_back({job, context, i});
    std::vector<UniqueHandle> threads;
    for (int i = 0; i + 1 < count; ++i) {
        UniqueHandle thread(CreateThread(nullptr, 0, &RunJob, &starts[i], 0, nullptr));
        if (thread.valid())
            threads.push_back(std::move(thread));
        else
            job(context, i);
    }
    if (count > 0) job(context, count - 1);
    for (const UniqueHandle& thread : threads) WaitForSingleObject(thread.get(), INFINITE);
}

// Unpacks the logo on a thread of its own, begun before the logo window is made: under
// Wine the first window of a process takes about as long to make as a full-HD photo takes
// to unpack, so the one hides behind the other.
class LogoUnpacking {
public:
    LogoUnpacking(PropertyBag::PackedBytes packed, COLORREF background)
        : packed_(packed), background_(background) {
        thread_.reset(CreateThread(nullptr, 0, &Unpack, this, 0, nullptr));
        if (!thread_.valid()) Unpack(this);  // no thread to be had: unpacked here, before the window
    }
    LogoUnpacking(const LogoUnpacking&) = delete;
    LogoUnpacking& operator=(const LogoUnpacking&) = delete;
    ~LogoUnpacking() { Wait(); }

    // The picture in the form the window draws; nothing when it did not unpack.
    std::optional<ScreenPicture> Take() {
        Wait();
        return std::move(picture_);
    }

private:
    static DWORD WINAPI Unpack(void* self) {
        LogoUnpacking& unpacking = *static_cast<LogoUnpacking*>(self);
        unpacking.picture_ = UnpackPictureOver(unpacking.packed_.bytes, unpacking.background_,
                                               unpacking.packed_.layout, &RunOnThreads);
        return 0;
    }
    void Wait() {
        if (thread_.valid()) WaitForSingleObject(thread_.get(), INFINITE);
    }

    PropertyBag::PackedBytes packed_;
    COLORREF background_;
    std::optional<ScreenPicture> picture_;
    UniqueHandle thread_;
};

void TellStartFailed(const std::string& game, const FileError& error) {
    Win32MessageBoxes boxes;
    boxes.Show("Das Spiel konnte nicht gestartet werden:\n" + game + "\n\n" + error.description,
               " Fehler", MessageIcon::Critical, MessageButtons::Ok);
}

int Run(const OwnFile& own) {
    Bytes file;
    ReadWholeFile(SettingsFile(own), file);  // a file that does not read holds no block
    // The logo stays packed until its window is being made.
    PropertyBag bag = ParseSettingsBlock(file, PropertyBag::Pictures::LeavePacked);
    LauncherEntries entries = ReadLauncherEntries(bag);
    const std::string gameFile = GameFile(own);
    const bool gameExists = FileExists(gameFile);
    StartupPlan plan = PlanStartup(entries, gameExists);
    if (plan.endAtOnce) return 0;

    // The logo leaves the keyboard where it is: the game takes it when it starts. Under
    // Wine without a window manager, hiding a window that was active also stalls for two
    // seconds, which would stand between the logo and the game.
    LogoWindow logo({.activates = false});
    if (plan.showLogo) {
        std::optional<LogoUnpacking> unpacking;
        if (const auto packed = bag.PackedPicture("Image"))
            unpacking.emplace(*packed, logo.PictureBackground());
        // Made in the monitor's pixels, it is drawn sharp at the monitor's DPI.
        const ui::ThreadPixels monitorPixels(ui::ThreadPixels::kMonitor);
        const bool made = logo.Create();
        std::optional<ScreenPicture> image;
        if (entries.image)  // an earlier wizard's block holds the pixels unpacked
            image = ScreenPicture{entries.image->width, entries.image->height,
                                  ComposeOverBackground(*entries.image, logo.PictureBackground())};
        if (unpacking && !(image = unpacking->Take())) {
            // Passed the bag's checksum yet does not unpack: the block reads as none, as
            // a bag whose picture does not restore does.
            logo.Close();
            bag = PropertyBag();
            entries = ReadLauncherEntries(bag);
            plan = PlanStartup(entries, gameExists);
            if (plan.endAtOnce) return 0;
        } else if (made) {
            logo.ShowScreenPicture(std::move(image), plan.framedLogo);
        }
    }
    // The window holds the picture it shows; the block is not needed any more.
    entries.image = nullptr;
    bag = PropertyBag();
    Bytes().swap(file);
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
    // The picture is not needed while the game runs: a full-HD logo would hold 8 MB.
    logo.Close();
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
