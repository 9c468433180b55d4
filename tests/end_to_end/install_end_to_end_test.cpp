// A fresh demo project installed through the wizard's own window, played through the
// installed Launcher, installed again over itself, and removed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "installer/settings_block.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "tests/support/shell_icon_win32.h"
#include "tests/support/standin_program_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/wizard_built_win32.h"
#include "tests/support/xdotool_win32.h"
#include "wizard/chooser.h"
#include "wizard/control_ids.h"

namespace qm {
namespace {

using namespace qm::testing;
using wizard::Control;
using wizard::ControlId;
using Files = std::map<std::string, std::string>;

constexpr char kTitle[] = "Demo Spiel";

// Windows, games and boxes get the time a loaded machine may need to show them.
template <typename Condition>
bool Soon(Condition condition) {
    return WaitUntil(condition, kWindowWait);
}

Bytes FileBytes(const std::wstring& path) {
    Bytes content;
    EXPECT_TRUE(ReadWholeFile(Narrow(path), content));
    return content;
}

// A 24-bit BMP of the given size, all one colour.
std::string SolidBmp(int width, int height) {
    const int row = (width * 3 + 3) / 4 * 4;
    const int size = 54 + row * height;
    std::string bmp(static_cast<std::size_t>(size), '\0');
    auto put = [&](int at, int value, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(54 + y * row + x * 3, 0x2040C0, 3);  // B, G, R
    return bmp;
}

class Wizard {
public:
    Wizard() {
        EXPECT_TRUE(process_.Start(WindowsPath(QM_WIZARD_EXE)));
        window_ = WaitForShownWindow(wizard::kWizardWindowClass);
        EXPECT_TRUE(window_) << "the wizard did not appear";
        EXPECT_TRUE(WaitForWholeWizard(window_)) << "the wizard's later pages were never built";
    }
    ~Wizard() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(process_.WaitForExit(kWindowWait)) << "the wizard did not end";
    }
    HWND Get(Control control) const { return Descendant(window_, ControlId(control)); }
    void Press(Control control) { Click(Get(control)); }
    void Forward(int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(Soon([&] { return IsWindowEnabled(Get(Control::forw)) != FALSE; }));
            Press(Control::forw);
        }
    }
    // Opens the chooser and accepts the folder it opens at: the default project folder.
    void ChooseDefaultFolder() {
        Press(Control::browse);
        HWND chooser = WaitForShownWindow(wizard::kChooserWindowClass);
        ASSERT_TRUE(chooser) << VisibleWindows();
        Click(GetDlgItem(chooser, wizard::kCommand1Id));
    }
    // The install, clicked: it ends in the box "Fertig", which the user closes.
    void InstallEndingInFertig() {
        Press(Control::Label23);
        HWND done = WaitForMessageBox(L"Q-K");
        ASSERT_TRUE(done) << VisibleWindows();
        EXPECT_EQ(MessageBoxText(done), L"Fertig");
        ASSERT_TRUE(Answer(done, IDOK));
    }
    bool Ticked(Control box) const {
        return SendMessageW(Get(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    HWND window() const { return window_; }

private:
    JobProcess process_;
    HWND window_ = nullptr;
};

// A second program under the game's own caption, as an Explorer window of the game's folder
// is: the stand-in game from a folder of its own, logging there the keys it gets. Started,
// it becomes the foreground window, at the screen's top-left corner, clear of the game.
class Namesake : public StandinProgram {
public:
    Namesake()
        : StandinProgram({.name = "Namensvetter", .caption = kTitle, .seconds = 90,
                          .folder = "Anderer Ordner"}) {}
};

class InstallEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(Project());
        std::filesystem::create_directories(Project());
        Write("RPG_RT.exe", FileBytes(WindowsPath(QM_STANDIN_GAME)));
        // A windowed game away from the screen's top-left corner, as a player has it.
        const std::string ini = std::string("[RPG_RT]\r\nGameTitle=") + kTitle +
                                "\r\nTimeLimit=90\r\nWindowX=400\r\nWindowY=300\r\n";
        Write("RPG_RT.ini", Bytes(ini.begin(), ini.end()));
        const std::string logo = SolidBmp(300, 150);
        logos_.Write("logo.bmp", logo);
    }
    void TearDown() override {
        for (const char* name : {"RPG_RT.exe", "RPG_RT.ini", "RPG.res", "RPG.ini"})
            SetReadOnly(In(name), false);
        std::error_code ignored;
        std::filesystem::remove_all(Project(), ignored);
    }
    static std::filesystem::path Project() { return FromUtf8(wizard::kDefaultProjectFolder); }
    static std::string In(const std::string& name) {
        return std::string(wizard::kDefaultProjectFolder) + "\\" + name;
    }
    static void Write(const std::string& name, const Bytes& content) {
        ASSERT_TRUE(CreateNewFile(In(name), content));
    }
    static Files Snapshot() {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(Project())) {
            Bytes content;
            ReadWholeFile(Utf8(entry.path()), content);
            files[Utf8(entry.path().filename())] = std::string(content.begin(), content.end());
        }
        return files;
    }

    // The logo file dialog of step 5, answered with the test's logo.
    void ChooseLogo(Wizard& wizard) {
        wizard.Press(Control::Label17);
        HWND dialog = nullptr;
        ASSERT_TRUE(Soon([&] {
            dialog = FindWindowW(L"#32770", nullptr);
            return dialog && IsWindowVisible(dialog) && GetDlgItem(dialog, 0x47C);
        })) << VisibleWindows();
        SendMessageW(GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(Widen(logos_.File("logo.bmp")).c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(Soon([&] { return !wizard.Ticked(Control::Check9); }))
            << "the logo did not load; " << VisibleWindows();
        EXPECT_TRUE(IsWindowEnabled(wizard.Get(Control::Check10)));
    }

    static std::string GameLog() {
        // The game keeps its log open for writing: read it as a second writer would.
        std::ifstream in(Project() / "standin.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Logged(const char* line) { return GameLog().find(line) != std::string::npos; }
    static bool LoggedSince(std::size_t mark, const char* line) {
        return GameLog().find(line, mark) != std::string::npos;
    }
    // By its caption while no other window carries it.
    static HWND GameWindow() { return FindWindowA(nullptr, kTitle); }
    static std::string InTheGame(int x, int y, HWND game = GameWindow()) {
        POINT point{x, y};
        ClientToScreen(game, &point);
        return std::to_string(point.x) + " " + std::to_string(point.y);
    }
    // Moves the mouse to the centre of the box once the game is in the foreground and
    // waits until the translator has taken it as its last sample: the move from the right
    // gives a left arrow, and the still cursor's release of it reaching the game's log
    // shows both.
    static void RestInTheGame(HWND game = GameWindow()) {
        ASSERT_TRUE(Soon([&] { return GetForegroundWindow() == game; }))
            << "the game did not become the foreground window";
        ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(130, 100, game)));
        Sleep(300);  // six ticks: the first after the game came back only notes the cursor
        const std::size_t mark = GameLog().size();
        ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(100, 100, game)));
        ASSERT_TRUE(Soon([&] { return LoggedSince(mark, "up 37"); }))
            << "the game never got the keyboard: " << GameLog();
    }
    // From the still cursor in the box, a move left: the game must see the left arrow.
    static void MoveLeftAndExpectTheArrow(HWND game = GameWindow()) {
        ASSERT_NO_FATAL_FAILURE(RestInTheGame(game));
        const std::size_t mark = GameLog().size();
        ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(40, 100, game)));
        EXPECT_TRUE(WaitUntil([&] { return LoggedSince(mark, "down 37"); }, 10000))
            << "no left arrow: " << GameLog();
    }
    // "Test Game" on step 3; the run's window once it shows, with the game's.
    static HWND StartTestRun(Wizard& wizard) {
        EXPECT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Label12)) != FALSE; }));
        wizard.Press(Control::Label12);
        HWND run = WaitForShownWindow(L"QuillmarkTestRun", L" Loading...");
        EXPECT_TRUE(run) << VisibleWindows();
        EXPECT_TRUE(Soon([] { return GameWindow() != nullptr; })) << VisibleWindows();
        return run;
    }
    static void EndGame() {
        Write("standin.quit", {});
        EXPECT_TRUE(Soon([] { return GameWindow() == nullptr; })) << "the game goes on";
    }

    // The wizard finds the patch in the default folder and removes it at the user's yes.
    static void RemoveThroughTheWizard() {
        Wizard wizard;
        wizard.ChooseDefaultFolder();
        HWND offer = WaitForMessageBox(L"Q-K");
        ASSERT_TRUE(offer);
        ASSERT_TRUE(Answer(offer, IDYES));
        HWND done = WaitForMessageBox(L"Q-K");
        ASSERT_TRUE(done) << VisibleWindows();
        EXPECT_EQ(MessageBoxText(done), L"Klickwerk erfolgreich gelöscht!");
        ASSERT_TRUE(Answer(done, IDOK));
        EXPECT_FALSE(IsWindowEnabled(wizard.Get(Control::forw)));
    }
    // Chooses the default folder; where the wizard offers to remove the patch, the user
    // declines and installs over it.
    static void ChooseTheDefaultFolderKeepingAnyPatch(Wizard& wizard, bool removalOffered) {
        wizard.ChooseDefaultFolder();
        if (!removalOffered) return;
        HWND offer = WaitForMessageBox(L"Q-K");
        ASSERT_TRUE(offer) << VisibleWindows();
        ASSERT_TRUE(Answer(offer, IDNO));
    }
    // Steps 1 to 6 with the mouse and a logo, then the install; "Fertig" ends it.
    void InstallWithMouseAndLogo(bool removalOffered) {
        Wizard wizard;
        ChooseTheDefaultFolderKeepingAnyPatch(wizard, removalOffered);
        if (HasFatalFailure()) return;
        wizard.Forward(4);  // to step 5: the logo
        ASSERT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Label17)) != FALSE; }));
        ChooseLogo(wizard);
        if (HasFatalFailure()) return;
        wizard.Forward();
        ASSERT_NO_FATAL_FAILURE(wizard.InstallEndingInFertig());
        EXPECT_EQ(TextOf(wizard.Get(Control::Status)), L"Patching erfolgreich durchgeführt!");
        EXPECT_FALSE(IsWindowEnabled(wizard.Get(Control::Label23)));
    }

    // Steps 1 to 6 without a logo, the mouse layer on or off, then the install.
    void InstallWithoutLogo(bool removalOffered, bool mouse, const wchar_t* status) {
        Wizard wizard;
        ChooseTheDefaultFolderKeepingAnyPatch(wizard, removalOffered);
        if (HasFatalFailure()) return;
        wizard.Forward();
        if (!mouse) {
            wizard.Press(Control::Check8);
            ASSERT_TRUE(Soon([&] { return wizard.Ticked(Control::Check8); }));
        }
        wizard.Forward(mouse ? 4 : 3);  // step 3 is skipped without the mouse
        ASSERT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Label23)) != FALSE; }));
        ASSERT_NO_FATAL_FAILURE(wizard.InstallEndingInFertig());
        EXPECT_EQ(TextOf(wizard.Get(Control::Status)), status);
    }

    // The shell shows the installed Launcher with the game's own icon and version.
    static void ExpectTheRuntimesIconAndVersion() {
        const ShellIcons icons = ShellIconsOf(In("RPG.res"));
        ASSERT_EQ(icons.large.size(), 32u * 32 + 1) << "the stand-in runtime has its icon";
        EXPECT_EQ(ShellIconsOf(In("RPG_RT.exe")), icons);
        EXPECT_EQ(VersionString(In("RPG_RT.exe"), "FileDescription"), "Stand-in RPG Maker 2000 runtime");
        EXPECT_EQ(VersionString(In("RPG_RT.exe"), "FileVersion"), "1.0.7.0");
    }

    TempFolder logos_;
};

TEST_F(InstallEndToEndTest, InstallPlayReinstallAndRemoveLeaveTheFolderAsItWas) {
    const Files original = Snapshot();
    InstallWithMouseAndLogo(false);
    if (HasFatalFailure()) return;

    Files installed = Snapshot();
    ASSERT_EQ(installed.size(), 3u) << VisibleWindows();
    EXPECT_EQ(installed["RPG.res"], original.at("RPG_RT.exe"));
    EXPECT_EQ(installed["RPG.ini"], original.at("RPG_RT.ini"));
    const std::string& launcher = installed["RPG_RT.exe"];
    ExpectTheRuntimesIconAndVersion();
    const PropertyBag bag = ParseSettingsBlock(Bytes(launcher.begin(), launcher.end()));
    EXPECT_EQ(bag.ReadText("Maus"), "1111116");
    EXPECT_EQ(bag.ReadText("Title"), kTitle);
    EXPECT_EQ(bag.ReadInteger("Picture"), std::optional<std::int16_t>(0));
    ASSERT_NE(bag.ReadPicture("Image"), nullptr);
    EXPECT_EQ(bag.ReadPicture("Image")->width, 300);

    {
        // The player starts the game as before: the logo, then the game, driven by mouse.
        JobProcess player;
        ASSERT_TRUE(player.Start(Widen(In("RPG_RT.exe"))));
        HWND logo = nullptr;
        ASSERT_TRUE(Soon([&] {
            logo = FindWindowW(L"QuillmarkLauncher", nullptr);
            return logo && IsWindowVisible(logo);
        })) << VisibleWindows();
        ASSERT_TRUE(Soon([] { return GameWindow() != nullptr; })) << VisibleWindows();
        MoveLeftAndExpectTheArrow();
        ASSERT_TRUE(RunXdotool("click 1"));
        EXPECT_TRUE(WaitUntil([] { return Logged("down 13"); }, 10000)) << "no Enter: " << GameLog();
        Write("standin.quit", {});
        EXPECT_TRUE(player.WaitForExit(10000)) << "the Launcher outlived the game";
    }
    std::filesystem::remove(Project() / "standin.log");
    std::filesystem::remove(Project() / "standin.quit");

    InstallWithMouseAndLogo(true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Snapshot(), installed) << "a second install must give the same files";

    RemoveThroughTheWizard();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Snapshot(), original) << "the folder is not back as it was";
}

// A reinstall that leaves step 4 alone keeps the menu behaviours chosen last time: step 4
// opens on what the installed runtime holds.
TEST_F(InstallEndToEndTest, AReinstallWithStepFourUntouchedKeepsTheMenuBytes) {
    {
        Wizard wizard;
        wizard.ChooseDefaultFolder();
        wizard.Forward(3);  // to step 4
        ASSERT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Option1)) != FALSE; }));
        wizard.Press(Control::Option1);  // the menu in the middle
        wizard.Press(Control::Option12);  // Load as the start
        wizard.Forward(2);
        ASSERT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Label23)) != FALSE; }));
        ASSERT_NO_FATAL_FAILURE(wizard.InstallEndingInFertig());
    }
    const Files first = Snapshot();
    ASSERT_EQ(first.count("RPG.res"), 1u) << VisibleWindows();

    InstallWithMouseAndLogo(true);  // removal declined, a logo picked, step 4 untouched
    if (HasFatalFailure()) return;
    const Files second = Snapshot();
    EXPECT_TRUE(second.at("RPG.res") == first.at("RPG.res")) << "the menu bytes changed";
    {
        JobProcess player;
        ASSERT_TRUE(player.Start(Widen(In("RPG_RT.exe"))));
        ASSERT_TRUE(Soon([] { return Logged("menu centered=1 swap=0 skiplogos=0 loadstart=1"); }))
            << GameLog();
        EndGame();
        EXPECT_TRUE(player.WaitForExit(10000)) << "the Launcher outlived the game";
    }
}

// A game copied from a CD keeps its read-only attributes: the install, a game played
// through the Launcher, switching the layer off again and a removal all go through, and the
// game's files come back byte for byte with their read-only attributes.
TEST_F(InstallEndToEndTest, AReadOnlyGameIsInstalledPlayedSwitchedOffAndRemovedAsReadOnly) {
    for (const char* name : {"RPG_RT.exe", "RPG_RT.ini"}) ASSERT_TRUE(SetReadOnly(In(name), true));
    const Files original = Snapshot();
    auto readOnly = [] { return IsReadOnly(In("RPG_RT.exe")) && IsReadOnly(In("RPG_RT.ini")); };

    InstallWithoutLogo(false, true, L"Patching erfolgreich durchgeführt!");
    if (HasFatalFailure()) return;
    Files installed = Snapshot();
    ASSERT_EQ(installed.size(), 3u) << VisibleWindows();
    EXPECT_EQ(installed["RPG.res"], original.at("RPG_RT.exe"));
    EXPECT_TRUE(IsReadOnly(In("RPG.res")) && IsReadOnly(In("RPG.ini")));
    {
        // Played through the Launcher: the read-only runtime starts and gets its arrows.
        JobProcess player;
        ASSERT_TRUE(player.Start(Widen(In("RPG_RT.exe"))));
        ASSERT_TRUE(Soon([] { return GameWindow() != nullptr; })) << VisibleWindows();
        MoveLeftAndExpectTheArrow();
        Write("standin.quit", {});
        EXPECT_TRUE(player.WaitForExit(10000)) << "the Launcher outlived the game";
    }
    std::filesystem::remove(Project() / "standin.log");
    std::filesystem::remove(Project() / "standin.quit");

    // The layer off in the installed folder: the Launcher goes, the game is as it shipped,
    // and a mouse move gives it no arrow.
    InstallWithoutLogo(true, false, L"Klickwerk entfernt, Patching erfolgreich!");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Snapshot(), original);
    EXPECT_TRUE(readOnly());
    {
        JobProcess player;
        ASSERT_TRUE(player.Start(Widen(In("RPG_RT.exe"))));
        ASSERT_TRUE(Soon([] { return GameWindow() != nullptr; })) << VisibleWindows();
        ASSERT_TRUE(Soon([] { return GetForegroundWindow() == GameWindow(); }));
        ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(100, 100)));
        Sleep(300);
        ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(40, 100)));
        Sleep(1500);  // a layer would have sent its arrow within a few 50 ms ticks
        EXPECT_FALSE(Logged("down 37")) << "an arrow without a layer: " << GameLog();
        Write("standin.quit", {});
        EXPECT_TRUE(player.WaitForExit(10000));
    }
    std::filesystem::remove(Project() / "standin.log");
    std::filesystem::remove(Project() / "standin.quit");

    InstallWithoutLogo(false, true, L"Patching erfolgreich durchgeführt!");
    if (HasFatalFailure()) return;
    RemoveThroughTheWizard();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Snapshot(), original) << "the folder is not back as it was";
    EXPECT_TRUE(readOnly());
    for (const char* name : {"RPG_RT.exe", "RPG_RT.ini"}) SetReadOnly(In(name), false);
}

// Without a mouse layer or a logo no Launcher is written, and so no title is needed: an
// ini the title cannot be read from still gets its menu bytes installed.
TEST_F(InstallEndToEndTest, AMenuOnlyInstallWithoutAReadableTitleEndsInFertig) {
    std::filesystem::remove(Project() / "RPG_RT.ini");
    const std::string ini = "[RPG_RT]\r\nMapEditMode=2\r\n";
    Write("RPG_RT.ini", Bytes(ini.begin(), ini.end()));
    InstallWithoutLogo(false, false, L"Patching erfolgreich durchgeführt!");
    if (HasFatalFailure()) return;
    const Files files = Snapshot();
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("RPG_RT.ini"), ini);
    EXPECT_TRUE(files.count("RPG_RT.exe"));
}

TEST_F(InstallEndToEndTest, ThePreviewWithoutAPictureSaysSoAndStartsNothing) {
    Wizard wizard;
    wizard.ChooseDefaultFolder();
    wizard.Forward(4);
    ASSERT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Label19)) != FALSE; }));
    wizard.Press(Control::Label19);
    HWND box = WaitForMessageBox(L" Fehler:");
    ASSERT_TRUE(box) << VisibleWindows();
    EXPECT_EQ(MessageBoxText(box), L"Bild existiert nicht mehr.");
    ASSERT_TRUE(Answer(box, IDOK));
    EXPECT_FALSE(std::filesystem::exists(Project() / "standin.log"));
}

TEST_F(InstallEndToEndTest, ThePreviewShowsTheFramedLogoInItsSizeThenTheRuntime) {
    Wizard wizard;
    wizard.ChooseDefaultFolder();
    wizard.Forward(4);
    ChooseLogo(wizard);
    if (HasFatalFailure()) return;
    wizard.Press(Control::Check10);
    ASSERT_TRUE(Soon([&] { return wizard.Ticked(Control::Check10); }));
    wizard.Press(Control::Label19);
    HWND splash = WaitForShownWindow(L"QuillmarkLauncher");
    ASSERT_TRUE(splash) << VisibleWindows();
    RECT place{};
    GetWindowRect(splash, &place);
    const int dpi = GetDeviceCaps(ui::WindowDc().get(), LOGPIXELSX);
    EXPECT_EQ(place.right - place.left, MulDiv(4530, dpi, 1440));
    EXPECT_EQ(place.bottom - place.top, MulDiv(2280, dpi, 1440));
    ASSERT_TRUE(Soon([] { return GameWindow() != nullptr; })) << VisibleWindows();
    EXPECT_TRUE(Soon([&] { return !IsWindow(splash); })) << "the preview stayed";
    EXPECT_TRUE(Soon([] { return Logged("command"); }));
    EndGame();
}

TEST_F(InstallEndToEndTest, TheTestGameRunsTheMouseLayerUntilTheGameEnds) {
    Wizard wizard;
    wizard.ChooseDefaultFolder();
    wizard.Forward(2);  // step 3: the mouse power
    ASSERT_TRUE(Soon([&] { return IsWindowVisible(wizard.Get(Control::Label12)) != FALSE; }));
    // Clicked with the mouse, as a user does: that click must not reach the game as Enter.
    RECT label12{};
    GetWindowRect(wizard.Get(Control::Label12), &label12);
    ASSERT_TRUE(RunXdotool("mousemove " + std::to_string((label12.left + label12.right) / 2) + " " +
                           std::to_string((label12.top + label12.bottom) / 2) + " click 1"));
    HWND run = WaitForShownWindow(L"QuillmarkTestRun", L" Loading...");
    ASSERT_TRUE(run) << VisibleWindows();
    HWND label = GetWindow(run, GW_CHILD);  // the window's one control
    EXPECT_EQ(TextOf(label), std::wstring(L"Demo Spiel wird gestartet"));
    RECT client{};
    RECT line{};
    GetClientRect(run, &client);
    GetWindowRect(label, &line);
    MapWindowPoints(nullptr, run, reinterpret_cast<POINT*>(&line), 2);
    EXPECT_LE(line.bottom, client.bottom) << "the status line is cut off";
    ASSERT_TRUE(Soon([] { return GameWindow() != nullptr; })) << VisibleWindows();
    MoveLeftAndExpectTheArrow();
    EXPECT_FALSE(Logged("down 13")) << "the click on \"Test Game\" reached the game: " << GameLog();
    // The box lies over the game, so a click lands on it and is its Enter. The cursor goes
    // off the game to its lower right, where the screen's own box would never bring it
    // back; the move is a down arrow (an up one would choose Exit before the Enter).
    ASSERT_TRUE(RunXdotool("mousemove 900 700"));
    ASSERT_TRUE(Soon([] {
        POINT cursor{};
        GetCursorPos(&cursor);
        return WindowFromPoint(cursor) == GameWindow();
    })) << "the cursor was not brought into the game";
    ASSERT_TRUE(ClickWhereTheCursorIs());
    EXPECT_TRUE(WaitUntil([] { return Logged("down 13"); }, 10000)) << "no Enter: " << GameLog();
    EXPECT_EQ(GetForegroundWindow(), GameWindow()) << "the click landed beside the game";
    EndGame();
    EXPECT_TRUE(Soon([&] { return !IsWindow(run); })) << "the test window stayed";
    // The translator has stopped: the cursor is free again.
    ASSERT_TRUE(RunXdotool("mousemove 900 700"));
    POINT cursor{};
    Sleep(200);
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 900);
    EXPECT_EQ(cursor.y, 700);
}

// The test run knows the game as the process it started: a window of another program
// under the game's caption, as the foreground window, gets no key and leaves the cursor
// free, and the arrows come back once the game is the foreground window again.
TEST_F(InstallEndToEndTest, TheTestRunLeavesAProgramUnderTheGamesCaptionAlone) {
    Wizard wizard;
    wizard.ChooseDefaultFolder();
    wizard.Forward(2);  // step 3: the mouse power
    ASSERT_TRUE(StartTestRun(wizard));
    const HWND game = GameWindow();
    ASSERT_NO_FATAL_FAILURE(RestInTheGame(game));
    {
        Namesake namesake;
        ASSERT_TRUE(Soon([&] { return GetForegroundWindow() == namesake.window(); }))
            << "the namesake did not become the foreground window";
        const std::size_t mark = GameLog().size();
        // Ten ticks: the layer has seen the namesake in the foreground.
        Sleep(500);
        const std::size_t settled = namesake.Log().size();
        // The user moves about over the namesake and beside it, and clicks on it.
        for (POINT spot : {POINT{150, 150}, POINT{700, 650}, POINT{60, 200}}) {
            ASSERT_TRUE(RunXdotool("mousemove " + std::to_string(spot.x) + " " +
                                   std::to_string(spot.y)));
            Sleep(300);  // six ticks of a layer
            POINT cursor{};
            GetCursorPos(&cursor);
            EXPECT_TRUE(cursor.x == spot.x && cursor.y == spot.y)
                << "the cursor is held at " << cursor.x << ", " << cursor.y;
        }
        ASSERT_TRUE(RunXdotool("click 1"));
        Sleep(300);
        const std::string log = namesake.Log();
        for (const char* key : {"down 37", "down 38", "down 39", "down 40", "down 13"})
            EXPECT_EQ(log.find(key), std::string::npos) << key << " reached the namesake";
        EXPECT_EQ(log.substr(std::min(settled, log.size())), "")
            << "keys kept reaching the namesake: " << log;
        EXPECT_FALSE(LoggedSince(mark, "down ")) << "a key reached the game behind: " << GameLog();

        // A click on the game brings it back: the arrows are there again, the click is no
        // Enter.
        ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(150, 120, game) + " click 1"));
        MoveLeftAndExpectTheArrow(game);
        EXPECT_FALSE(LoggedSince(mark, "down 13")) << "the click on the game became an Enter";
    }
    EndGame();
}

// The test window closed by the user while the game runs on as the foreground window, with
// the arrow the layer holds down: the run's end must release it.
TEST_F(InstallEndToEndTest, ClosingTheTestWindowReleasesTheArrowTheGameHolds) {
    Wizard wizard;
    wizard.ChooseDefaultFolder();
    wizard.Forward();
    // Down only: the layer presses it on every tick and never lets go while it holds.
    for (Control box : {Control::Check1, Control::Check2, Control::Check4, Control::Check6,
                        Control::Check7}) {
        wizard.Press(box);
        ASSERT_TRUE(Soon([&] { return !wizard.Ticked(box); })) << int(box);
    }
    wizard.Forward();
    // A dead zone of 12 pixels, the widest.
    HWND bar = wizard.Get(Control::HScroll1);
    PostMessageW(GetParent(bar), WM_HSCROLL, SB_RIGHT, reinterpret_cast<LPARAM>(bar));
    ASSERT_TRUE(Soon([&] { return TextOf(wizard.Get(Control::tol)) == L"12"; }));
    HWND run = StartTestRun(wizard);
    ASSERT_TRUE(run);
    const HWND game = GameWindow();
    ASSERT_TRUE(Soon([&] { return GetForegroundWindow() == game; }));
    ASSERT_TRUE(RunXdotool("mousemove " + InTheGame(20, 100)));
    Sleep(300);  // six ticks: the layer has taken the cursor there
    const std::size_t mark = GameLog().size();
    // Down, then creeping sideways inside the dead zone, to the right and back, with no
    // still tick between: that keeps "down" in force, each tick presses it again and
    // never releases it.
    std::string creep = "mousemove " + InTheGame(20, 150) + " sleep 0.015";
    for (int step = 0; step < 320; ++step) {
        const int x = 21 + (step < 160 ? step : 319 - step);
        creep += " mousemove " + InTheGame(x, 150) + " sleep 0.015";
    }
    Xdotool creeping(creep);
    ASSERT_TRUE(WaitUntil([&] { return LoggedSince(mark, "down 40"); }, 3000)) << GameLog();
    ASSERT_TRUE(WaitUntil([] { return (GetAsyncKeyState(VK_DOWN) & 0x8000) != 0; }, 1000))
        << "the arrow is not held: " << GameLog();
    const std::size_t closing = GameLog().size();
    PostMessageW(run, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Soon([&] { return !IsWindow(run); })) << "the test window stayed";
    EXPECT_TRUE(WaitUntil([&] { return LoggedSince(closing, "up 40"); }, 2000))
        << "the arrow stayed down for the game: " << GameLog();
    EXPECT_FALSE(GetAsyncKeyState(VK_DOWN) & 0x8000) << "the arrow is held";
    EXPECT_TRUE(IsWindow(game)) << "the game ended with the test window";
    EXPECT_TRUE(creeping.Finished());
    EndGame();
}

}  // namespace
}  // namespace qm
