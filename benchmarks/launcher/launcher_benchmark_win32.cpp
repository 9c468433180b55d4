// What the Launcher costs while a game runs, under Wine: its CPU time over a ten-second
// game beside the game's own, and the time from starting it to the game's window beside
// starting the game directly. A measurement to read, not a test: it asserts nothing.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "installer/settings_block.h"
#include "platform/handle_win32.h"
#include "platform/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::JobProcess;
using testing::TempFolder;
using testing::WaitUntil;

constexpr char kTitle[] = "Benchmark Spiel";
constexpr int kLatencyRuns = 5;
constexpr int kMeasuredSeconds = 10;

Bytes FileBytes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    Bytes content;
    ReadWholeFile(path, content);
    return content;
}

std::string Ini(int seconds) {
    return std::string("[RPG_RT]\r\nGameTitle=") + kTitle + "\r\nTimeLimit=" +
           std::to_string(seconds) + "\r\n";
}

// A game installed with the Launcher and no logo: with the mouse layer or with the title
// alone, so that the translator's share shows apart from the wait's.
void Install(const TempFolder& folder, bool withMouse) {
    PropertyBag bag;
    if (withMouse) bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string(kTitle));
    Bytes launcher = FileBytes(QM_LAUNCHER_IMAGE);
    AppendSettingsBlock(launcher, bag);
    CreateNewFile(folder.File("RPG_RT.exe"), launcher);
    CreateNewFile(folder.File("RPG.res"), FileBytes(QM_STANDIN_GAME));
}

struct Folders {
    Folders() {
        Install(withMouse, true);
        Install(titleOnly, false);
        CreateNewFile(bare.File("RPG_RT.exe"), FileBytes(QM_STANDIN_GAME));
    }
    TempFolder withMouse{"Mit Maus"};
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

// User and system time as Linux counts them (fields 14 and 15, in 1/100 s).
double CpuSeconds(const std::string& pid) {
    const std::string stat = ReadLinuxFile("/proc/" + pid + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stod(field);
        if (index == 15) system = std::stod(field);
    }
    return (user + system) / 100;
}

// Polls finely, so the time measured is the program's and not the poll's.
HWND WaitForGameWindow() {
    const ULONGLONG end = GetTickCount64() + 30000;
    HWND window = nullptr;
    while (!(window = FindWindowA(nullptr, kTitle)) && GetTickCount64() < end) Sleep(1);
    if (!window) std::printf("the game's window did not appear\n");
    return window;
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
    folder.Write("standin.quit", "");
    program.WaitForExit(10000);
    WaitUntil([] { return FindWindowA(nullptr, kTitle) == nullptr; });
    RemoveFile(folder.File("standin.quit"));
    return Seconds(start, shown);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

}  // namespace
}  // namespace qm

int main() {
    const qm::Folders folders;
    qm::ReportLatency(folders);
    qm::ReportCpu(folders.withMouse, "mouse layer running");
    qm::ReportCpu(folders.titleOnly, "title only");
    return 0;
}
