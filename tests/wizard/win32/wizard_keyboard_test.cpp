// Real keys to the wizard's windows under a window manager, in every state: during a test
// run, after a box, in the chooser. Run alone: the window manager manages every window on
// the display, and the keys go to whichever window has the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/files.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#include "tests/support/xdotool_win32.h"
#include "tests/wizard/win32/wizard_window_fixture.h"

namespace qm::wizard {
namespace {

// A window manager on the test's display, for the cases that activate windows and press
// real keys: without one X gives the keyboard to the window under the pointer. It binds no
// keys, so that Alt+F4 and Alt+Tab reach the program as on Windows. Ended with the case,
// by the process id it started.
class WindowManager {
public:
    WindowManager()
        : pidFile_("/tmp/qm-openbox-" + std::to_string(GetCurrentProcessId())) {
        const std::string config = "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>";
        CreateNewFile("Z:" + pidFile_ + ".xml", Bytes(config.begin(), config.end()));
        testing::LinuxCommand start(
            "openbox --config-file " + pidFile_ + ".xml >/dev/null 2>&1 & echo $! >" + pidFile_ +
            "; for i in $(seq 40); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | "
            "grep -q window && break; sleep 0.1; done");
        EXPECT_TRUE(start.Finished()) << "openbox did not start";
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() {
        testing::LinuxCommand("kill $(cat " + pidFile_ + "); rm -f " + pidFile_ + " " + pidFile_ +
                              ".xml");
    }

private:
    std::string pidFile_;
};

class KeyboardTest : public WizardWindowTest {
protected:
    // Real keys, as xdotool names them, to the window that has the keyboard.
    static bool Press(const std::string& keys) { return testing::RunXdotool("key " + keys); }
    // A click on a spot of the window's client area that holds no control of the step.
    static bool ClickInto(HWND window, POINT spot) {
        ClientToScreen(window, &spot);
        return testing::RunXdotool("mousemove " + std::to_string(spot.x) + " " +
                                   std::to_string(spot.y) + " click 1");
    }
    static bool Active(HWND window) {
        return WaitUntil([&] { return GetForegroundWindow() == window; }, 5000);
    }
    WindowManager manager_;
};

// The project's runtime is the stand-in game, which ends by itself after a while.
void WriteRunnableProject(const ProjectAt& project) {
    ASSERT_TRUE(CopyFileW(testing::WindowsPath(QM_STANDIN_GAME).c_str(),
                          (project.fs() / "RPG_RT.exe").c_str(), FALSE));
    const std::string ini = "[RPG_RT]\r\nGameTitle=Testspiel\r\nTimeLimit=120\r\n";
    CreateNewFile(testing::Utf8(project.fs() / "RPG_RT.ini"), Bytes(ini.begin(), ini.end()));
}

TEST_F(KeyboardTest, DuringATestRunAltIGoesBackAndAltECloses) {
    DefaultProject project({});
    WriteRunnableProject(project);
    if (HasFatalFailure()) return;
    StartWizard();
    AcceptTheDefaultProject();
    for (wizard::Control page : {Control::Frame2, Control::Frame3}) {
        Click(Control::forw);
        ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
    }
    Click(Control::Label12);
    HWND run = testing::WaitForShownWindow(L"QuillmarkTestRun", L" Loading...");
    ASSERT_TRUE(run) << VisibleWindows();
    HWND game = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (game = FindWindowW(nullptr, L"Testspiel")); }, 30000))
        << VisibleWindows();
    ASSERT_TRUE(Active(game)) << "the game did not become the foreground window";
    // The user comes back to the wizard while the game runs: a click on its button row.
    RECT client{};
    GetClientRect(window_, &client);
    ASSERT_TRUE(ClickInto(window_, {8, client.bottom - 8}));
    ASSERT_TRUE(Active(window_)) << "the wizard did not become the foreground window";
    ASSERT_TRUE(Press("alt+i"));
    EXPECT_TRUE(ShowsPage(Control::Frame2)) << "Alt+I did not go back during the run";
    ASSERT_TRUE(Press("Tab"));
    EXPECT_TRUE(WaitUntil([&] {
        GUITHREADINFO info{sizeof(info)};
        return GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info) &&
               info.hwndFocus && info.hwndFocus != Control(Control::Label12);
    })) << "Tab did not move the focus";
    ASSERT_TRUE(Press("alt+e"));
    EXPECT_TRUE(wizard_.WaitForExit(10000)) << "Alt+E did not end the wizard during the run";
    EXPECT_FALSE(IsWindow(run)) << "the test window outlived the wizard";
}

// The chooser owns the boxes it raises, so it gets the keyboard back after them.
TEST_F(KeyboardTest, AfterARefusalTheChooserKeepsTheKeysAndAltF4ClosesOnlyIt) {
    DefaultProject project({"RPG_RT.exe"});
    StartWizard();
    Click(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser) << "the chooser did not open";
    ASSERT_TRUE(Active(chooser));
    ASSERT_TRUE(Press("Return"));  // OK on the folder the list stands at
    HWND box = WaitForBox(L" Fehler");
    ASSERT_TRUE(box) << "no refusal; windows: " << VisibleWindows();
    EXPECT_EQ(GetWindow(box, GW_OWNER), chooser);
    ASSERT_TRUE(Active(box));
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(Active(chooser)) << "the chooser did not get the keyboard back";
    HWND list = GetDlgItem(chooser, kDir1Id);
    const LRESULT before = SendMessageW(list, LB_GETCURSEL, 0, 0);
    ASSERT_GT(before, 0) << "the default folder is not the list's last line";
    ASSERT_TRUE(Press("Up"));
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == before - 1; }))
        << "the arrow did not move in the folder list";
    ASSERT_TRUE(Press("alt+F4"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(chooser); })) << "Alt+F4 left the chooser";
    Sleep(300);
    EXPECT_TRUE(IsWindow(window_)) << "Alt+F4 closed the wizard";
    CloseWizard();
}

TEST_F(KeyboardTest, EscapeClosesTheChooserAndClosingTheWizardClosesItToo) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    Click(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(Active(chooser));
    ASSERT_TRUE(Press("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(chooser); })) << "Esc left the chooser open";
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_FALSE(Enabled(Control::forw)) << "Esc accepted the folder";

    Click(Control::browse);
    chooser = WaitForChooser();
    ASSERT_TRUE(chooser);
    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wizard_.WaitForExit(10000)) << "the wizard's process went on with the chooser";
}

}  // namespace
}  // namespace qm::wizard
