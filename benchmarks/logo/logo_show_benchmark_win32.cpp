// How long the Launcher takes from its start to its logo on the screen, under Wine: a
// 1920 x 1080 photo beside a tiny logo, the two started in turn in the same run, so that
// the difference is the picture's own cost and not the machine's mood. The logo counts as
// shown once the screen holds the picture's own pixel at the window's centre, read back
// from the screen DC. A measurement to read, not a test: it asserts nothing.
//   logo_show_benchmark <photo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "installer/settings_block.h"
#include "logo/picture.h"
#include "platform/os/process_win32.h"
#include "platform/os/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/standin_program_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"

namespace qm {
namespace {

using testing::JobProcess;
using testing::TempFolder;

constexpr char kTitle[] = "Logo Benchmark";
constexpr int kRounds = 11;

Bytes FileBytes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    Bytes content;
    ReadWholeFile(path, content);
    return content;
}

// A small logo in one colour, as a maker's own emblem would be.
Picture TinyLogo() {
    Picture picture{32, 16, {}};
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {0xC0, 0x20, 0x40, 0xFF});
    return picture;
}

// The Launcher installed with a logo and the mouse layer, as the wizard installs it.
void Install(const TempFolder& folder, const Picture& logo) {
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string(kTitle));
    bag.Write("Picture", std::int16_t{0});
    bag.Write("Image", logo);
    Bytes launcher = FileBytes(QM_LAUNCHER_IMAGE);
    AppendSettingsBlock(launcher, bag);
    CreateNewFile(folder.File("RPG_RT.exe"), launcher);
    testing::CopyStandinTo(folder.File("RPG.res"));
    folder.Write("RPG.ini", testing::StandinIni(kTitle, 60));
}

COLORREF CentrePixel(const Picture& picture) {
    const std::size_t at =
        (std::size_t(picture.height / 2) * picture.width + picture.width / 2) * 4;
    return RGB(picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]);
}

double Now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// Seconds from the start to the logo's centre pixel on the screen, or 0 when it did not
// show within ten seconds; the game is ended again.
double TimeToLogoShown(const TempFolder& folder, COLORREF centre) {
    JobProcess launcher;
    const double start = Now();
    launcher.Start(Widen(folder.File("RPG_RT.exe")));
    double shown = 0;
    const HDC screen = GetDC(nullptr);
    while (!shown && Now() - start < 10) {
        const HWND logo = VisibleWindowOf(launcher.id());
        RECT place;
        if (logo && GetWindowRect(logo, &place) &&
            GetPixel(screen, (place.left + place.right) / 2, (place.top + place.bottom) / 2) ==
                centre)
            shown = Now();
        else
            Sleep(1);
    }
    ReleaseDC(nullptr, screen);
    if (!shown) std::printf("the logo did not show in %s\n", folder.File("").c_str());
    folder.Write("standin.quit", "");
    launcher.WaitForExit(10000);
    testing::WaitUntil([] { return FindWindowA(nullptr, kTitle) == nullptr; });
    RemoveFile(folder.File("standin.quit"));
    return shown ? shown - start : 0;
}

double Milliseconds(double seconds) { return seconds * 1000; }

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s: min %.0f ms, median %.0f ms, max %.0f ms\n", what, Milliseconds(times.front()),
                Milliseconds(times[times.size() / 2]), Milliseconds(times.back()));
}

int Run(const std::string& photoFile) {
    Picture photo;
    if (!LoadPictureFile(photoFile, photo)) {
        std::printf("the photo %s does not load\n", photoFile.c_str());
        return 1;
    }
    const Picture tiny = TinyLogo();
    const TempFolder tinyFolder("Kleines Logo"), photoFolder("Foto als Logo");
    Install(tinyFolder, tiny);
    Install(photoFolder, photo);
    // One start of each first, unmeasured: the first start of a program file under Wine
    // also pays for reading it into the system's cache.
    TimeToLogoShown(tinyFolder, CentrePixel(tiny));
    TimeToLogoShown(photoFolder, CentrePixel(photo));
    std::mt19937 random(13);
    std::vector<double> tinyTimes, photoTimes, differences;
    for (int round = 0; round < kRounds; ++round) {
        // Which goes first in a round is drawn, so that neither always follows the other.
        const bool photoFirst = random() % 2 == 0;
        double tinyTime = 0, photoTime = 0;
        if (photoFirst) photoTime = TimeToLogoShown(photoFolder, CentrePixel(photo));
        tinyTime = TimeToLogoShown(tinyFolder, CentrePixel(tiny));
        if (!photoFirst) photoTime = TimeToLogoShown(photoFolder, CentrePixel(photo));
        if (!tinyTime || !photoTime) continue;
        tinyTimes.push_back(tinyTime);
        photoTimes.push_back(photoTime);
        differences.push_back(photoTime - tinyTime);
        std::printf("round %d: tiny logo %.0f ms, photo %.0f ms\n", round + 1,
                    Milliseconds(tinyTime), Milliseconds(photoTime));
    }
    if (differences.empty()) return 1;
    std::printf("start to logo shown, %zu rounds, %d x %d photo beside a %d x %d logo:\n",
                differences.size(), photo.width, photo.height, tiny.width, tiny.height);
    Report("  tiny logo", tinyTimes);
    Report("  photo", photoTimes);
    Report("  photo less tiny logo, round by round", differences);
    return 0;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 2) {
        std::printf("usage: logo_show_benchmark <photo>\n");
        return 2;
    }
    return qm::Run(argv[1]);
}
