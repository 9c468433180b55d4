// How long the wizard takes from its start to its window being shown, beside a minimal
// window program started the same way in the same run, alternately, so that the machine's
// load at the moment weighs on both alike. A measurement to read, not a test.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/wizard_built_win32.h"
#include "wizard/control_ids.h"

namespace qm {
namespace {

using testing::JobProcess;

constexpr int kRuns = 15;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

std::wstring WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return Widen(path);
}

struct StartTimes {
    double shown = 0;  // a window of the class is visible
    double whole = 0;  // and every control of the window is there
};

// From starting the program until its window is shown, and until it is whole; the
// program is closed again and waited for.
StartTimes TimeToShownWindow(const std::wstring& program, const wchar_t* windowClass,
                             bool (*wholeWindow)(HWND) = nullptr) {
    JobProcess process;
    LARGE_INTEGER start, shown, whole;
    QueryPerformanceCounter(&start);
    if (!process.Start(program)) {
        std::printf("could not start %s\n", Narrow(program).c_str());
        return {};
    }
    HWND window = nullptr;
    const ULONGLONG end = GetTickCount64() + 30000;
    while (!((window = FindWindowW(windowClass, nullptr)) && IsWindowVisible(window)) &&
           GetTickCount64() < end)
        Sleep(1);
    QueryPerformanceCounter(&shown);
    if (!window) std::printf("no window of %s appeared\n", Narrow(program).c_str());
    // Each poll asks for every control: often enough to time it, rarely enough not to
    // slow the program down.
    while (window && wholeWindow && !wholeWindow(window) && GetTickCount64() < end) Sleep(10);
    QueryPerformanceCounter(&whole);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!process.WaitForExit(10000)) std::printf("%s did not end\n", Narrow(program).c_str());
    return {Seconds(start, shown), Seconds(start, whole)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Report(const char* what, std::vector<double> wizard, std::vector<double> minimal) {
    const double wizardMedian = Median(wizard);
    const double minimalMedian = Median(minimal);
    std::printf("start to window %s, median of %d: wizard %.0f ms, minimal window program "
                "%.0f ms, ratio %.2f\n",
                what, kRuns, wizardMedian * 1000, minimalMedian * 1000,
                wizardMedian / minimalMedian);
}

}  // namespace
}  // namespace qm

int main() {
    using qm::wizard::kWizardWindowClass;
    const std::wstring wizard = qm::WindowsPath(QM_WIZARD_EXE);
    const std::wstring minimal = qm::WindowsPath(QM_MINIMAL_WINDOW_EXE);
    constexpr const wchar_t* kMinimalClass = L"QuillmarkMinimalWindow";
    qm::TimeToShownWindow(minimal, kMinimalClass);  // warms the loader's caches
    qm::TimeToShownWindow(wizard, kWizardWindowClass, qm::testing::EveryWizardControlBuilt);
    std::vector<double> wizardShown, wizardWhole, minimalShown, minimalWhole;
    for (int run = 0; run < qm::kRuns; ++run) {
        const qm::StartTimes w =
            qm::TimeToShownWindow(wizard, kWizardWindowClass, qm::testing::EveryWizardControlBuilt);
        const qm::StartTimes m = qm::TimeToShownWindow(minimal, kMinimalClass);
        wizardShown.push_back(w.shown);
        wizardWhole.push_back(w.whole);
        minimalShown.push_back(m.shown);
        minimalWhole.push_back(m.whole);
    }
    qm::Report("shown", wizardShown, minimalShown);
    qm::Report("whole (every page built)", wizardWhole, minimalWhole);
    return 0;
}
