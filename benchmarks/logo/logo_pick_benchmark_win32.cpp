// How long the wizard takes, once the logo file dialog's window has gone, until its
// thumbnail shows the picked picture on the screen: picks that alternate between a small
// red BMP and a full-HD green JPEG, each timed from the dialog's going to the first screen
// read that shows the new colour. A measurement to read, not a test.
//   logo_pick_benchmark <full-HD one-colour JPEG>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/text_win32.h"
#include "tests/support/bmp_files.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/wizard_built_win32.h"
#include "wizard/chooser.h"
#include "wizard/control_ids.h"

namespace qm {
namespace {

using testing::Descendant;
using testing::ShownWindow;
using testing::WaitUntil;

constexpr int kPicksEach = 4;
constexpr int kFileNameBox = 0x47C;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Multiplying by 1000.0 first turns the whole sum into floating point, so fractions survive:
    // 250,000 ticks at 10,000,000 a second give 25 ms.
    return 1000.0 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// Reads the centre pixel from the screen's own device context, not the control's, so a colour
// counts only once it is really displayed. Another window lying over the centre would be read
// instead. A failed GetPixel gives CLR_INVALID, whose three channels read as 255 and so match
// neither colour the benchmark waits for.
COLORREF SeenColourAt(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return colour;
}

bool Near(COLORREF seen, COLORREF wanted) {
    constexpr int kTolerance = 6;  // JPEG and the thumbnail's stretching
    // The channels widen to int before the subtraction, so a negative difference is handled. For a
    // wanted red of 46, a seen 41 passes (5) and a seen 39 does not (7).
    return std::abs(GetRValue(seen) - GetRValue(wanted)) <= kTolerance &&
           std::abs(GetGValue(seen) - GetGValue(wanted)) <= kTolerance &&
           std::abs(GetBValue(seen) - GetBValue(wanted)) <= kTolerance;
}

// Drives one wizard process from outside through its windows. Start must have returned true before
// TimedPick is called, since it finds window_ and brings up the page with the thumbnail.
class Wizard {
public:
    bool Start(const std::wstring& program) {
        if (!process_.Start(program) ||
            !WaitUntil([&] { return (window_ = ShownWindow(wizard::kWizardWindowClass)); }, 30000) ||
            !testing::WaitForWholeWizard(window_))
            return false;
        testing::Click(At(wizard::Control::browse));
        HWND chooser = nullptr;
        if (!WaitUntil([&] { return (chooser = ShownWindow(wizard::kChooserWindowClass)); })) return false;
        testing::Click(GetDlgItem(chooser, wizard::kCommand1Id));
        if (!WaitUntil([&] { return IsWindowEnabled(At(wizard::Control::forw)); })) return false;
        for (wizard::Control page : {wizard::Control::Frame2, wizard::Control::Frame3, wizard::Control::Frame4, wizard::Control::Frame9}) {
            // Each click waits for its page to show before the next, so two clicks never fall on
            // the same page.
            testing::Click(At(wizard::Control::forw));
            if (!WaitUntil([&] { return IsWindowVisible(At(page)); })) return false;
        }
        testing::Click(At(wizard::Control::Check9));
        return WaitUntil([&] { return IsWindowVisible(At(wizard::Control::Image4)); });
    }
    void Close() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        process_.WaitForExit(10000);
    }
    HWND At(wizard::Control control) const {
        return Descendant(window_, wizard::ControlId(control));
    }

    // Picks the file in the dialog; the milliseconds from the dialog's going to the
    // thumbnail showing `colour`, or a negative number when something did not happen.
    double TimedPick(const std::string& file, COLORREF colour) {
        testing::Click(At(wizard::Control::Label17));
        HWND dialog = nullptr;
        if (!WaitUntil([&] { return (dialog = ShownWindow(L"#32770")); }, 30000)) return -1;
        HWND name = Descendant(dialog, kFileNameBox);
        if (!name) return -1;
        // Sent, not posted: the widened string is a temporary that must live until the box has
        // taken the text.
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(file).c_str()));
        // Posted, so control returns at once and the loop below is already watching when the
        // dialog goes.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // One deadline of ten seconds covers both waits, the dialog's closing and the thumbnail's
        // change.
        const ULONGLONG end = GetTickCount64() + 10000;
        // Spins without sleeping, because a sleep here would make the starting time late and the
        // result too short.
        while (IsWindow(dialog))
            if (GetTickCount64() > end) return -1;
        LARGE_INTEGER gone, shown;
        QueryPerformanceCounter(&gone);
        HWND thumbnail = At(wizard::Control::Image4);
        while (!Near(SeenColourAt(thumbnail), colour)) {
            if (GetTickCount64() > end) return -1;
            Sleep(1);
        }
        QueryPerformanceCounter(&shown);
        return Milliseconds(gone, shown);
    }

private:
    testing::JobProcess process_;
    HWND window_ = nullptr;
};

// Sorts its own copy, so the times print in ascending order, not in the order of the picks. With
// four values the median is index 2, the upper of the middle pair: 10, 12, 15, 40 gives 15.
void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s:", what);
    for (double t : times) std::printf(" %.0f", t);
    std::printf(" ms (median %.0f)\n", times[times.size() / 2]);
}

int Run(const std::string& largeJpegSource) {
    const std::string folder = wizard::kDefaultProjectFolder;
    std::filesystem::create_directories(std::filesystem::path(Widen(folder)));
    const std::string ini = "[RPG_RT]\r\nGameTitle=Demo Quest\r\n";
    RemoveFile(folder + "\\RPG_RT.ini");
    RemoveFile(folder + "\\RPG_RT.exe");
    CreateNewFile(folder + "\\RPG_RT.ini", Bytes(ini.begin(), ini.end()));
    CreateNewFile(folder + "\\RPG_RT.exe", Bytes{'r'});
    testing::BmpFile red;
    red.width = red.height = 4;
    red.bits = 24;
    // Sixteen pixels of three bytes, blue first, make pure red. A row is 12 bytes, already the
    // multiple of four that BMP rows need.
    for (int pixel = 0; pixel < 16; ++pixel) red.pixels.insert(red.pixels.end(), {0, 0, 0xFF});
    const std::string small = folder + "\\red.bmp";
    RemoveFile(small);
    CreateNewFile(small, red.Write());
    // Both files in the project folder, where the dialog opens.
    Bytes jpeg;
    const std::string largeJpeg = folder + "\\green.jpg";
    RemoveFile(largeJpeg);
    if (!ReadWholeFile(largeJpegSource, jpeg) || !CreateNewFile(largeJpeg, jpeg)) {
        std::fprintf(stderr, "%s cannot be read\n", largeJpegSource.c_str());
        return 1;
    }

    Wizard wizard;
    if (!wizard.Start(Widen(QM_WIZARD_EXE))) {
        std::fprintf(stderr, "the wizard did not reach its logo page\n");
        return 1;
    }
    std::vector<double> smallTimes, largeTimes;
    // Alternating the files means the thumbnail left by the previous pick never has the colour
    // being waited for, so a stale picture cannot end a measurement early.
    for (int pick = 0; pick < kPicksEach; ++pick) {
        smallTimes.push_back(wizard.TimedPick(small, RGB(0xFF, 0, 0)));
        // The JPEG given on the command line must be this green (46, 139, 87) within the
        // tolerance, or each of its picks runs to the deadline and yields -1.
        largeTimes.push_back(wizard.TimedPick(largeJpeg, RGB(0x2E, 0x8B, 0x57)));
    }
    wizard.Close();
    std::printf("from the file dialog's going to the picked picture on the screen\n");
    Report("a 4 x 4 BMP", smallTimes);
    Report("a 1920 x 1080 JPEG", largeTimes);
    return 0;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <full-HD one-colour JPEG>\n", argv[0]);
        return 2;
    }
    return qm::Run(argv[1]);
}
