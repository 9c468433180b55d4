// What the Launcher costs while a game runs, under Wine: its CPU time over a ten-second
// game beside the game's own and beside a minimal program making the translator's calls;
// its CPU and wake-ups while another program is the foreground window, beside its own with
// the game as the foreground window and beside an idle message loop's; the time from
// starting it to the game's window beside starting the game directly; the time from a mouse
// move and from a wheel notch to the arrow's key-down in the game; and whether the game's
// window shows before the logo goes. A measurement to read, not a test: it asserts nothing.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "installer/settings_block.h"
#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/standin_program_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/xdotool_win32.h"

namespace qm {
namespace {

using testing::JobProcess;
using testing::TempFolder;
using testing::VisibleWindowOf;
using testing::WaitUntil;
using testing::WindowsPath;
using testing::Xdotool;

constexpr char kTitle[] = "Benchmark Spiel";
constexpr int kLatencyRuns = 5;
constexpr int kMeasuredSeconds = 10;
constexpr int kMotionSamples = 60;
constexpr int kWheelSamples = 40;
// A windowed game away from the screen's corner, as a player has it.
constexpr POINT kGamePlace{400, 300};

Bytes FileBytes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    Bytes content;
    ReadWholeFile(path, content);
    return content;
}

std::string Ini(int seconds, POINT place = {0, 0}) {
    return testing::StandinIni(kTitle, seconds, place);
}

Picture GreyLogo() {
    return {300, 150, std::vector<std::uint8_t>(300 * 150 * 4, 0x80)};
}

// A game installed with the Launcher: with the mouse layer or with the title alone, so
// that the translator's share shows apart from the wait's; with a logo or none.
void Install(const TempFolder& folder, bool withMouse, bool withLogo = false) {
    PropertyBag bag;
    if (withMouse) bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string(kTitle));
    if (withLogo) {
        bag.Write("Picture", std::int16_t{0});
        bag.Write("Image", GreyLogo());
    }
    Bytes launcher = FileBytes(QM_LAUNCHER_IMAGE);
    AppendSettingsBlock(launcher, bag);
    CreateNewFile(folder.File("RPG_RT.exe"), launcher);
    testing::CopyStandinTo(folder.File("RPG.res"));
}

struct Folders {
    Folders() {
        Install(withMouse, true);
        Install(titleOnly, false);
        Install(withLogo, true, true);
        testing::CopyStandinTo(bare.File("RPG_RT.exe"));
    }
    TempFolder withMouse{"Mit Maus"};
    TempFolder withLogo{"Mit Logo"};
    TempFolder titleOnly{"Nur Titel"};
    TempFolder bare{"Ohne Launcher"};
};

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

std::string ReadLinuxFile(const std::string& path) {
    std::ifstream in("Z:" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Wine reports no CPU time for other processes, but each of them is a Linux process of
// its own: find the one whose command line names the program file.
std::string LinuxProcessOf(const std::string& program) {
    WIN32_FIND_DATAW entry;
    const FindHandle search(FindFirstFileW(L"Z:\\proc\\*", &entry));
    std::string found;
    for (BOOL more = search.valid(); more && found.empty();
         more = FindNextFileW(search.get(), &entry)) {
        const std::string pid = Narrow(entry.cFileName);
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (ReadLinuxFile("/proc/" + pid + "/cmdline").find(program) != std::string::npos)
            found = pid;
    }
    if (found.empty()) std::printf("no Linux process runs %s\n", program.c_str());
    return found;
}

// What a process has used so far, summed over its threads as the Linux scheduler counts
// them: CPU time in nanoseconds, fine enough for a share of one per cent over ten seconds,
// and the times a thread gave up the processor to wait, each of which ends in a wake-up.
// A Wine thread also waits so for each reply of Wine's server: a tick that asks the window
// system three things wakes four times.
struct Usage {
    double cpuSeconds = 0;
    double wakeUps = 0;
    Usage operator-(const Usage& before) const {
        return {cpuSeconds - before.cpuSeconds, wakeUps - before.wakeUps};
    }
};

double VoluntarySwitches(const std::string& status) {
    constexpr char kField[] = "\nvoluntary_ctxt_switches:";
    const std::size_t at = status.find(kField);
    if (at == std::string::npos) return 0;
    std::istringstream value(status.substr(at + sizeof(kField) - 1));
    double switches = 0;
    value >> switches;
    return switches;
}

Usage UsageOf(const std::string& pid) {
    WIN32_FIND_DATAW entry;
    const std::wstring tasks = Widen("Z:\\proc\\" + pid + "\\task\\*");
    const FindHandle search(FindFirstFileW(tasks.c_str(), &entry));
    Usage usage;
    for (BOOL more = search.valid(); more; more = FindNextFileW(search.get(), &entry)) {
        const std::string task = Narrow(entry.cFileName);
        if (task.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string folder = "/proc/" + pid + "/task/" + task;
        std::istringstream fields(ReadLinuxFile(folder + "/schedstat"));
        double running = 0;
        fields >> running;
        usage.cpuSeconds += running / 1e9;
        usage.wakeUps += VoluntarySwitches(ReadLinuxFile(folder + "/status"));
    }
    return usage;
}

struct Measured {
    std::vector<Usage> used;  // one for each process, in the order given
    double seconds = 0;
};

// What each process uses over the measured seconds.
Measured UsageOverMeasuredTime(const std::vector<std::string>& pids) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    Measured measured;
    for (const std::string& pid : pids) measured.used.push_back(UsageOf(pid));
    Sleep(1000 * kMeasuredSeconds);
    for (std::size_t i = 0; i < pids.size(); ++i)
        measured.used[i] = UsageOf(pids[i]) - measured.used[i];
    QueryPerformanceCounter(&end);
    measured.seconds = Seconds(start, end);
    return measured;
}

double Now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

HWND ShownGameWindow() {
    const HWND window = FindWindowA(nullptr, kTitle);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// Polls finely, so the time measured is the program's and not the poll's.
HWND WaitForGameWindow() {
    const ULONGLONG end = GetTickCount64() + 30000;
    HWND window = nullptr;
    while (!(window = FindWindowA(nullptr, kTitle)) && GetTickCount64() < end) Sleep(1);
    if (!window) std::printf("the game's window did not appear\n");
    return window;
}

void EndGame(const TempFolder& folder, JobProcess& launcher) {
    folder.Write("standin.quit", "");
    launcher.WaitForExit(10000);
    WaitUntil([] { return FindWindowA(nullptr, kTitle) == nullptr; });
    RemoveFile(folder.File("standin.quit"));
}

// Seconds from the start until the game's window exists; the game is ended again.
double TimeToGameWindow(const TempFolder& folder, const char* iniName) {
    folder.Write(iniName, Ini(60));
    JobProcess program;
    LARGE_INTEGER start, shown;
    QueryPerformanceCounter(&start);
    program.Start(Widen(folder.File("RPG_RT.exe")));
    WaitForGameWindow();
    QueryPerformanceCounter(&shown);
    EndGame(folder, program);
    return Seconds(start, shown);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
    return values[rank];
}


void ReportLatency(const Folders& folders) {
    std::vector<double> throughLauncher, direct;
    for (int run = 0; run < kLatencyRuns; ++run) {
        throughLauncher.push_back(TimeToGameWindow(folders.withMouse, "RPG.ini"));
        direct.push_back(TimeToGameWindow(folders.bare, "RPG_RT.ini"));
    }
    std::printf("start to game window, median of %d: through the Launcher %.0f ms, "
                "game alone %.0f ms\n",
                kLatencyRuns, Median(throughLauncher) * 1000, Median(direct) * 1000);
}

// CPU seconds of both processes from the game's window appearing to the game's end.
void ReportCpu(const TempFolder& folder, const char* what) {
    folder.Write("RPG.ini", Ini(kMeasuredSeconds + 2));  // the game ends itself after
    JobProcess launcher;
    launcher.Start(Widen(folder.File("RPG_RT.exe")));
    WaitForGameWindow();
    // Both are read twice while they run, ten seconds apart.
    const Measured measured = UsageOverMeasuredTime(
        {LinuxProcessOf(folder.File("RPG_RT.exe")), LinuxProcessOf(folder.File("RPG.res"))});
    const double launcherCpu = measured.used[0].cpuSeconds;
    const double gameCpu = measured.used[1].cpuSeconds;
    const double wall = measured.seconds;
    launcher.WaitForExit(10000);
    std::printf("CPU over %.1f s of a running game, %s: Launcher %.0f ms (%.2f%% of one "
                "core), game %.0f ms (%.2f%%)\n",
                wall, what, launcherCpu * 1000, 100 * launcherCpu / wall, gameCpu * 1000,
                100 * gameCpu / wall);
}

// The Launcher's mouse layer beside two copies of the reference program and beside the
// reference that knows the game as a process and polls on each tick whether it is the
// foreground window, all against the same game as the foreground window, the cursor
// standing still inside every box, over the same ten seconds. What a tick costs depends on
// where the programs' timers fall against each other's and the game's, so each round starts
// them anew, in a shuffled order and at random moments. The mean of the two copies is the
// reference's cost, and what the second measures against the first is the benchmark's own
// spread. The references act once the game's window is there. The one polling the
// foreground window makes the reference's calls but the lookup by caption, whose question
// the process rule answers in its place: a layer that made both would do work that the
// Launcher does not.
void ReportCpuBesideReference(const TempFolder& folder) {
    constexpr int kRounds = 15;
    enum { kLauncher, kReference, kCopy, kPollingForeground, kPrograms };
    const std::string referenceFile = Narrow(WindowsPath(QM_REFERENCE_LAYER));
    const std::string copyFile = folder.File("reference copy.exe");
    const std::string foregroundFile = folder.File("reference polling the foreground window.exe");
    CreateNewFile(copyFile, FileBytes(QM_REFERENCE_LAYER));
    CreateNewFile(foregroundFile, FileBytes(QM_REFERENCE_LAYER));
    const std::string programs[] = {folder.File("RPG_RT.exe"), referenceFile, copyFile,
                                    foregroundFile};
    const std::wstring arguments[] = {L"", Widen(kTitle), Widen(kTitle),
                                      L"/foreground " + Widen(kTitle)};
    folder.Write("RPG.ini", Ini(kMeasuredSeconds + 10));
    SetCursorPos(100, 100);
    std::mt19937 random(3);
    std::vector<double> ratios, spreads, foregroundRatios, beyondForeground;
    for (int round = 0; round < kRounds; ++round) {
        JobProcess processes[kPrograms];
        int order[] = {kLauncher, kReference, kCopy, kPollingForeground};
        std::shuffle(std::begin(order), std::end(order), random);
        for (const int program : order) {
            Sleep(random() % 50);
            processes[program].Start(Widen(programs[program]), arguments[program]);
        }
        WaitForGameWindow();
        Sleep(1000);  // all have settled into their ticks
        std::vector<std::string> pids;
        for (const std::string& program : programs) pids.push_back(LinuxProcessOf(program));
        const Measured measured = UsageOverMeasuredTime(pids);
        double cpu[kPrograms];
        for (int i = 0; i < kPrograms; ++i) cpu[i] = measured.used[i].cpuSeconds;
        const double reference = (cpu[kReference] + cpu[kCopy]) / 2;
        ratios.push_back(cpu[kLauncher] / reference);
        spreads.push_back(cpu[kCopy] / cpu[kReference]);
        foregroundRatios.push_back(cpu[kPollingForeground] / reference);
        beyondForeground.push_back(cpu[kLauncher] / cpu[kPollingForeground]);
        auto wakeUps = [&](int program) {
            return measured.used[program].wakeUps / measured.seconds;
        };
        std::printf("CPU over %d s, mouse layer on, still cursor: Launcher %.1f ms, reference "
                    "program %.1f ms and %.1f ms, polling the foreground window %.1f ms: %.3f "
                    "times the reference; wake-ups a second %.0f, %.0f, %.0f and %.0f\n",
                    kMeasuredSeconds, cpu[kLauncher] * 1000, cpu[kReference] * 1000,
                    cpu[kCopy] * 1000, cpu[kPollingForeground] * 1000, ratios.back(),
                    wakeUps(kLauncher), wakeUps(kReference), wakeUps(kCopy),
                    wakeUps(kPollingForeground));
        EndGame(folder, processes[kLauncher]);
    }
    std::printf("Launcher beside the reference program, median of %d rounds: %.3f times "
                "(its second copy: %.3f times the first)\n",
                kRounds, Median(ratios), Median(spreads));
    std::printf("the reference polling the foreground window: %.3f times the reference; game as "
                "the foreground window, still cursor: the Launcher %.3f times the reference "
                "polling the foreground window\n",
                Median(foregroundRatios), Median(beyondForeground));
}

// Whether the game logged the line since `mark`.
bool LoggedSince(const TempFolder& folder, std::size_t mark, const char* line) {
    return folder.Read("standin.log").find(line, mark) != std::string::npos;
}

// The Launcher playing a game at kGamePlace, the foreground window, with the cursor
// standing still in the centre of its box and the layer acting on it; the game ends with
// the object.
class GameWithStillCursor {
public:
    GameWithStillCursor(const TempFolder& folder, int seconds) : folder_(folder) {
        RemoveFile(folder.File("standin.log"));
        folder.Write("RPG.ini", Ini(seconds, kGamePlace));
        launcher_.Start(Widen(folder.File("RPG_RT.exe")));
        const HWND game = WaitForGameWindow();
        if (!WaitUntil([&] { return GetForegroundWindow() == game; }, 10000))
            std::printf("the game did not become the foreground window\n");
        ClientToScreen(game, &centre_);
        SetCursorPos(centre_.x + 30, centre_.y);
        Sleep(300);
        // A move to the left, and the release once the cursor stands still, show that the
        // layer acts on the game.
        SetCursorPos(centre_.x, centre_.y);
        if (!WaitUntil([&] { return LoggedSince(folder, 0, "up 37"); }, 10000))
            std::printf("the layer does not act on the game\n");
    }
    ~GameWithStillCursor() { EndGame(folder_, launcher_); }
    POINT centre() const { return centre_; }

private:
    const TempFolder& folder_;
    JobProcess launcher_;
    POINT centre_{100, 100};
};

// The layer while another program is the foreground window, where it is meant to be idle.
// Each round plays the game with a still cursor, ten seconds as the foreground window and
// then ten with another program as the foreground window, while an idle message loop runs
// beside it all along; the two are started in a random order at random moments. A wake-up
// is a thread's return from a wait.
void ReportBehind(const Folders& folders) {
    constexpr int kRounds = 5;
    const std::string launcherFile = folders.withMouse.File("RPG_RT.exe");
    const std::string idleFile = Narrow(WindowsPath(QM_IDLE_LOOP));
    std::mt19937 random(5);
    std::vector<double> ratios, foregroundWakes, behindWakes, idleWakes;
    for (int round = 0; round < kRounds; ++round) {
        JobProcess idle;
        const bool idleFirst = random() % 2 == 0;
        if (idleFirst) idle.Start(Widen(idleFile));
        Sleep(random() % 50);
        const GameWithStillCursor game(folders.withMouse, 2 * kMeasuredSeconds + 30);
        if (!idleFirst) idle.Start(Widen(idleFile));
        Sleep(1000);  // both have settled
        const std::vector<std::string> pids = {LinuxProcessOf(launcherFile),
                                               LinuxProcessOf(idleFile)};
        const Measured asForeground = UsageOverMeasuredTime(pids);
        Measured behind;
        {
            // Another program: the stand-in under a caption of its own, at the screen's corner.
            const testing::StandinProgram other({.seconds = 120});
            if (!WaitUntil([&] { return GetForegroundWindow() == other.window(); }, 10000))
                std::printf("the other program did not become the foreground window\n");
            Sleep(1000);  // the layer has let go of the game
            behind = UsageOverMeasuredTime(pids);
        }
        auto perSecond = [](const Measured& measured, int process) {
            return measured.used[process].wakeUps / measured.seconds;
        };
        const double foregroundShare = asForeground.used[0].cpuSeconds / asForeground.seconds;
        const double behindShare = behind.used[0].cpuSeconds / behind.seconds;
        ratios.push_back(behindShare / foregroundShare);
        foregroundWakes.push_back(perSecond(asForeground, 0));
        behindWakes.push_back(perSecond(behind, 0));
        idleWakes.push_back(perSecond(behind, 1));
        std::printf("another program as the foreground window: Launcher %.3f%% of one core, "
                    "%.1f wake-ups a second; game as the foreground window: %.3f%%, %.1f a "
                    "second; idle message loop %.1f and %.1f a second\n",
                    100 * behindShare, behindWakes.back(), 100 * foregroundShare,
                    foregroundWakes.back(), idleWakes.back(), perSecond(asForeground, 1));
    }
    std::printf("another program as the foreground window, median of %d rounds: the "
                "Launcher's CPU %.3f times its CPU with the game as the foreground window; "
                "wake-ups a second: Launcher %.1f (game as the foreground window %.1f), idle "
                "message loop %.1f\n",
                kRounds, Median(ratios), Median(behindWakes), Median(foregroundWakes),
                Median(idleWakes));
}

// Pumps this thread's messages, on which the wheel's watch below lives, until the game
// has logged the line since `mark`: the moment it was seen, or 0 after two seconds.
double WhenLogged(const TempFolder& folder, std::size_t mark, const char* line) {
    const double start = Now();
    while (Now() - start < 2) {
        if (LoggedSince(folder, mark, line)) return Now();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    return 0;
}

void ReportDelays(const char* what, const std::vector<double>& delays) {
    std::printf("%s to the arrow's key-down in a game at (%ld, %ld), %zu times: median %.0f ms, "
                "p95 %.0f ms\n",
                what, kGamePlace.x, kGamePlace.y, delays.size(), Median(delays) * 1000,
                Percentile(delays, 0.95) * 1000);
}

// The cursor is moved left and right inside the game, each time after it stood still, and
// the time to the game's key-down of that arrow is taken; two seconds when none came.
void ReportMotionLatency(const TempFolder& folder) {
    const GameWithStillCursor game(folder, 120);
    const POINT centre = game.centre();
    std::mt19937 random(7);
    std::vector<double> delays;
    for (int move = 0; move < kMotionSamples; ++move) {
        Sleep(150 + random() % 50);
        const bool left = move % 2 == 0;
        const std::size_t mark = folder.Read("standin.log").size();
        const double start = Now();
        SetCursorPos(centre.x + (left ? -30 : 30), centre.y);
        const double logged = WhenLogged(folder, mark, left ? "down 37" : "down 39");
        delays.push_back(logged ? logged - start : 2);
    }
    ReportDelays("mouse move", delays);
}

// When the system last handed out a wheel notch.
double wheelTurned = 0;

LRESULT CALLBACK NoteWheel(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && message == WM_MOUSEWHEEL) wheelTurned = Now();
    return CallNextHookEx(nullptr, code, message, data);
}

// The wheel turned a notch up or down from the X side, each time after the cursor stood
// still, and the time to the game's key-down of that arrow; two seconds when none came.
// The notch's moment is when Wine hands it to the programs, seen by a low-level hook, so
// that the time xdotool takes to start is no part of it.
void ReportWheelLatency(const TempFolder& folder) {
    const GameWithStillCursor game(folder, 120);
    const HHOOK watch = SetWindowsHookExW(WH_MOUSE_LL, &NoteWheel, GetModuleHandleW(nullptr), 0);
    std::mt19937 random(11);
    std::vector<double> delays;
    int unseen = 0;
    for (int notch = 0; notch < kWheelSamples; ++notch) {
        Sleep(150 + random() % 50);
        const bool up = notch % 2 == 0;
        const std::size_t mark = folder.Read("standin.log").size();
        wheelTurned = 0;
        const Xdotool turn(up ? "click 4" : "click 5");
        const double logged = WhenLogged(folder, mark, up ? "down 38" : "down 40");
        unseen += wheelTurned == 0;
        delays.push_back(logged && wheelTurned ? logged - wheelTurned : 2);
    }
    UnhookWindowsHookEx(watch);
    if (unseen) std::printf("the hook saw %d of the notches not\n", unseen);
    ReportDelays("wheel notch", delays);
}

// The logo's handing over to the game: the time from the logo going to the game's window
// showing (none when the game's window shows first), and how long the logo stays over the
// shown game's window.
struct Handover {
    double gap = 0;
    double overlap = 0;
};

Handover LogoToGame(const TempFolder& folder) {
    folder.Write("RPG.ini", Ini(60));
    JobProcess launcher;
    launcher.Start(Widen(folder.File("RPG_RT.exe")));
    bool logoSeen = false;
    double logoGone = 0, gameShown = 0;
    const double start = Now();
    // The game is looked at before the logo, so that a logo that goes between the two
    // looks counts as gone before the game showed.
    while (Now() - start < 30 && !(logoGone && gameShown)) {
        if (!gameShown && ShownGameWindow()) gameShown = Now();
        const bool logo = VisibleWindowOf(launcher.id()) != nullptr;
        logoSeen |= logo;
        if (logoSeen && !logo && !logoGone) logoGone = Now();
        Sleep(1);
    }
    if (!logoGone || !gameShown) std::printf("no logo, or no game, was seen\n");
    EndGame(folder, launcher);
    return {std::max(0.0, gameShown - logoGone), std::max(0.0, logoGone - gameShown)};
}

void ReportLogoGap(const TempFolder& folder) {
    std::vector<double> gaps, overlaps;
    for (int run = 0; run < kLatencyRuns; ++run) {
        const Handover handover = LogoToGame(folder);
        gaps.push_back(handover.gap);
        overlaps.push_back(handover.overlap);
    }
    std::printf("logo gone to game window shown, median of %d: %.0f ms (longest %.0f ms); the "
                "logo stays over the shown game's window for %.0f ms (shortest %.0f ms)\n",
                kLatencyRuns, Median(gaps) * 1000,
                *std::max_element(gaps.begin(), gaps.end()) * 1000, Median(overlaps) * 1000,
                *std::min_element(overlaps.begin(), overlaps.end()) * 1000);
}

}  // namespace
}  // namespace qm

// With an argument, only the measurements whose name holds it: start, logo, reference,
// behind, motion, wheel, cpu.
int main(int argc, char** argv) {
    // Each figure shows as soon as it is measured, through a pipe too.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* name) { return std::string(name).find(only) != std::string::npos; };
    const qm::Folders folders;
    if (wanted("start")) qm::ReportLatency(folders);
    if (wanted("logo")) qm::ReportLogoGap(folders.withLogo);
    if (wanted("reference")) qm::ReportCpuBesideReference(folders.withMouse);
    if (wanted("behind")) qm::ReportBehind(folders);
    if (wanted("motion")) qm::ReportMotionLatency(folders.withMouse);
    if (wanted("wheel")) qm::ReportWheelLatency(folders.withMouse);
    if (wanted("cpu")) {
        qm::ReportCpu(folders.withMouse, "mouse layer running");
        qm::ReportCpu(folders.titleOnly, "title only");
    }
    return 0;
}
