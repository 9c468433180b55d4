// What the Launcher costs while a game runs, under Wine: its CPU time over a ten-second
// game beside the game's own and beside a minimal program making the translator's calls,
// the time from starting it to the game's window beside starting the game directly, the
// time from a mouse move to the arrow's key-down in the game, and the time from the logo
// going to the game's window showing. A measurement to read, not a test: it asserts
// nothing.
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
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"

namespace qm {
namespace {

using testing::JobProcess;
using testing::TempFolder;
using testing::VisibleWindowOf;
using testing::WaitUntil;
using testing::WindowsPath;

constexpr char kTitle[] = "Benchmark Spiel";
constexpr int kLatencyRuns = 5;
constexpr int kMeasuredSeconds = 10;
constexpr int kMotionSamples = 60;
// A windowed game away from the screen's corner, as a player has it.
constexpr POINT kGamePlace{400, 300};

Bytes FileBytes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    Bytes content;
    ReadWholeFile(path, content);
    return content;
}

std::string Ini(int seconds, POINT place = {0, 0}) {
    return std::string("[RPG_RT]\r\nGameTitle=") + kTitle + "\r\nTimeLimit=" +
           std::to_string(seconds) + "\r\nWindowX=" + std::to_string(place.x) +
           "\r\nWindowY=" + std::to_string(place.y) + "\r\n";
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
    CreateNewFile(folder.File("RPG.res"), FileBytes(QM_STANDIN_GAME));
}

struct Folders {
    Folders() {
        Install(withMouse, true);
        Install(titleOnly, false);
        Install(withLogo, true, true);
        CreateNewFile(bare.File("RPG_RT.exe"), FileBytes(QM_STANDIN_GAME));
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

// CPU time as the Linux scheduler counts it, in nanoseconds, summed over the process's
// threads: fine enough for a share of one per cent over ten seconds.
double CpuSeconds(const std::string& pid) {
    WIN32_FIND_DATAW entry;
    const std::wstring tasks = Widen("Z:\\proc\\" + pid + "\\task\\*");
    HANDLE search = FindFirstFileW(tasks.c_str(), &entry);
    double nanoseconds = 0;
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &entry)) {
        const std::string task = Narrow(entry.cFileName);
        if (task.find_first_not_of("0123456789") != std::string::npos) continue;
        std::istringstream fields(ReadLinuxFile("/proc/" + pid + "/task/" + task + "/schedstat"));
        double running = 0;
        fields >> running;
        nanoseconds += running;
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return nanoseconds / 1e9;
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
    const std::string launcherPid = LinuxProcessOf(folder.File("RPG_RT.exe"));
    const std::string gamePid = LinuxProcessOf(folder.File("RPG.res"));
    // Both are read twice while they run, ten seconds apart.
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const double launcherBefore = CpuSeconds(launcherPid);
    const double gameBefore = CpuSeconds(gamePid);
    Sleep(1000 * kMeasuredSeconds);
    const double launcherCpu = CpuSeconds(launcherPid) - launcherBefore;
    const double gameCpu = CpuSeconds(gamePid) - gameBefore;
    QueryPerformanceCounter(&end);
    const double wall = Seconds(start, end);
    launcher.WaitForExit(10000);
    std::printf("CPU over %.1f s of a running game, %s: Launcher %.0f ms (%.2f%% of one "
                "core), game %.0f ms (%.2f%%)\n",
                wall, what, launcherCpu * 1000, 100 * launcherCpu / wall, gameCpu * 1000,
                100 * gameCpu / wall);
}

// The Launcher's mouse layer beside two copies of the reference program and beside the
// reference that also asks whether the game is in front, all against the same game in
// front, the cursor standing still inside every box, over the same ten seconds. What a
// tick costs depends on where the programs' timers fall against each other's and the
// game's, so each round starts them anew, in a shuffled order and at random moments. The
// mean of the two copies is the reference's cost, and what the second measures against
// the first is the benchmark's own spread. The references act once the game's window is
// there.
void ReportCpuBesideReference(const TempFolder& folder) {
    constexpr int kRounds = 15;
    enum { kLauncher, kReference, kCopy, kAskingFront, kPrograms };
    const std::string referenceFile = Narrow(WindowsPath(QM_REFERENCE_LAYER));
    const std::string copyFile = folder.File("reference copy.exe");
    const std::string frontFile = folder.File("reference asking the front.exe");
    CreateNewFile(copyFile, FileBytes(QM_REFERENCE_LAYER));
    CreateNewFile(frontFile, FileBytes(QM_REFERENCE_LAYER));
    const std::string programs[] = {folder.File("RPG_RT.exe"), referenceFile, copyFile,
                                    frontFile};
    const std::wstring arguments[] = {L"", Widen(kTitle), Widen(kTitle),
                                      L"/front " + Widen(kTitle)};
    folder.Write("RPG.ini", Ini(kMeasuredSeconds + 10));
    SetCursorPos(100, 100);
    std::mt19937 random(3);
    std::vector<double> ratios, spreads, frontRatios, beyondFront;
    for (int round = 0; round < kRounds; ++round) {
        JobProcess processes[kPrograms];
        int order[] = {kLauncher, kReference, kCopy, kAskingFront};
        std::shuffle(std::begin(order), std::end(order), random);
        for (const int program : order) {
            Sleep(random() % 50);
            processes[program].Start(Widen(programs[program]), arguments[program]);
        }
        WaitForGameWindow();
        Sleep(1000);  // all have settled into their ticks
        std::string pids[kPrograms];
        for (int i = 0; i < kPrograms; ++i) pids[i] = LinuxProcessOf(programs[i]);
        double cpu[kPrograms];
        for (int i = 0; i < kPrograms; ++i) cpu[i] = CpuSeconds(pids[i]);
        Sleep(1000 * kMeasuredSeconds);
        for (int i = 0; i < kPrograms; ++i) cpu[i] = CpuSeconds(pids[i]) - cpu[i];
        const double reference = (cpu[kReference] + cpu[kCopy]) / 2;
        ratios.push_back(cpu[kLauncher] / reference);
        spreads.push_back(cpu[kCopy] / cpu[kReference]);
        frontRatios.push_back(cpu[kAskingFront] / reference);
        beyondFront.push_back(cpu[kLauncher] / cpu[kAskingFront]);
        std::printf("CPU over %d s, mouse layer on, still cursor: Launcher %.1f ms, reference "
                    "program %.1f ms and %.1f ms, asking the front %.1f ms: %.3f times the "
                    "reference\n",
                    kMeasuredSeconds, cpu[kLauncher] * 1000, cpu[kReference] * 1000,
                    cpu[kCopy] * 1000, cpu[kAskingFront] * 1000, ratios.back());
        EndGame(folder, processes[kLauncher]);
    }
    std::printf("Launcher beside the reference program, median of %d rounds: %.3f times "
                "(its second copy: %.3f times the first)\n",
                kRounds, Median(ratios), Median(spreads));
    std::printf("the reference asking the front: %.3f times the reference; the Launcher: %.3f "
                "times that one\n",
                Median(frontRatios), Median(beyondFront));
}

// Whether the game logged one of the lines since `mark`, and the log's size.
bool LoggedSince(const TempFolder& folder, std::size_t mark, const char* line) {
    return folder.Read("standin.log").find(line, mark) != std::string::npos;
}

// A windowed game away from the corner: the cursor is moved left and right inside it, each
// time after it stood still, and the time to the game's key-down of that arrow is taken.
void ReportMotionLatency(const TempFolder& folder) {
    RemoveFile(folder.File("standin.log"));
    folder.Write("RPG.ini", Ini(120, kGamePlace));
    JobProcess launcher;
    launcher.Start(Widen(folder.File("RPG_RT.exe")));
    const HWND game = WaitForGameWindow();
    POINT centre{100, 100};
    ClientToScreen(game, &centre);
    SetCursorPos(centre.x, centre.y);
    // The still cursor's releases show that the layer acts on the game.
    WaitUntil([&] { return LoggedSince(folder, 0, "up 40"); }, 10000);
    std::mt19937 random(7);
    std::vector<double> delays;
    for (int move = 0; move < kMotionSamples; ++move) {
        Sleep(150 + random() % 50);
        const bool left = move % 2 == 0;
        const std::size_t mark = folder.Read("standin.log").size();
        const double start = Now();
        SetCursorPos(centre.x + (left ? -30 : 30), centre.y);
        const char* wanted = left ? "down 37" : "down 39";
        while (!LoggedSince(folder, mark, wanted) && Now() - start < 2) Sleep(1);
        delays.push_back(Now() - start);
    }
    EndGame(folder, launcher);
    std::printf("mouse move to the arrow's key-down in a game at (%ld, %ld), %d moves: median "
                "%.0f ms, p95 %.0f ms\n",
                kGamePlace.x, kGamePlace.y, kMotionSamples, Median(delays) * 1000,
                Percentile(delays, 0.95) * 1000);
}

// From the moment the logo is no longer shown to the moment the game's window is; none
// when they overlap.
double LogoToGame(const TempFolder& folder) {
    folder.Write("RPG.ini", Ini(60));
    JobProcess launcher;
    launcher.Start(Widen(folder.File("RPG_RT.exe")));
    double logoLastSeen = 0, gameFirstSeen = 0;
    const double start = Now();
    while (Now() - start < 30) {
        if (VisibleWindowOf(launcher.id())) logoLastSeen = Now();
        if (ShownGameWindow()) {
            gameFirstSeen = Now();
            break;
        }
        Sleep(1);
    }
    if (!logoLastSeen || !gameFirstSeen) std::printf("no logo, or no game, was seen\n");
    EndGame(folder, launcher);
    return std::max(0.0, gameFirstSeen - logoLastSeen);
}

void ReportLogoGap(const TempFolder& folder) {
    std::vector<double> gaps;
    for (int run = 0; run < kLatencyRuns; ++run) gaps.push_back(LogoToGame(folder));
    std::printf("logo gone to game window shown, median of %d: %.0f ms (longest %.0f ms)\n",
                kLatencyRuns, Median(gaps) * 1000, *std::max_element(gaps.begin(), gaps.end()) * 1000);
}

}  // namespace
}  // namespace qm

// With an argument, only the measurements whose name holds it: start, logo, reference,
// motion, cpu.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* name) { return std::string(name).find(only) != std::string::npos; };
    const qm::Folders folders;
    if (wanted("start")) qm::ReportLatency(folders);
    if (wanted("logo")) qm::ReportLogoGap(folders.withLogo);
    if (wanted("reference")) qm::ReportCpuBesideReference(folders.withMouse);
    if (wanted("motion")) qm::ReportMotionLatency(folders.withMouse);
    if (wanted("cpu")) {
        qm::ReportCpu(folders.withMouse, "mouse layer running");
        qm::ReportCpu(folders.titleOnly, "title only");
    }
    return 0;
}
