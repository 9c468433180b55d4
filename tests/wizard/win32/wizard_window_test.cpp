// Starts quillmark.exe and drives its windows through their controls' identities.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"
#include "wizard/chooser.h"
#include "wizard/control_ids.h"

namespace qm::wizard {
namespace {

using testing::JobProcess;
using testing::WaitUntil;

std::wstring WizardProgram() {
    std::wstring path = Widen(QM_WIZARD_EXE);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &ignored);
    return text;
}

BOOL CALLBACK AppendVisibleWindow(HWND window, LPARAM out) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t className[128] = {};
    GetClassNameW(window, className, 128);
    *reinterpret_cast<std::wstring*>(out) += std::wstring(className) + L": " + TextOf(window) + L"; ";
    return TRUE;
}

// Every visible top-level window as "class: caption", for a failure message.
std::string VisibleWindows() {
    std::wstring list;
    EnumWindows(&AppendVisibleWindow, reinterpret_cast<LPARAM>(&list));
    return Narrow(list);
}

// A window counts once it is shown: by then all its controls exist.
HWND ShownWindow(const wchar_t* windowClass) {
    HWND window = FindWindowW(windowClass, nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// The project folder a chooser opens at first; made anew for each test.
class DefaultProject {
public:
    explicit DefaultProject(const std::vector<std::string>& files) {
        std::filesystem::remove_all(fs());
        std::filesystem::create_directories(fs());
        for (const std::string& name : files) {
            const std::string content =
                name == "RPG_RT.ini" ? "[RPG_RT]\r\nGameTitle=Testspiel\r\n" : "runtime";
            CreateNewFile(std::string(kDefaultProjectFolder) + "\\" + name,
                          Bytes(content.begin(), content.end()));
        }
    }
    ~DefaultProject() {
        std::error_code ignored;
        std::filesystem::remove_all(fs(), ignored);
    }
    static std::filesystem::path fs() { return testing::FromUtf8(kDefaultProjectFolder); }
};

class WizardWindowTest : public ::testing::Test {
protected:
    void StartWizard() {
        ASSERT_TRUE(wizard_.Start(WizardProgram()));
        ASSERT_TRUE(WaitUntil([&] { return (window_ = ShownWindow(kWizardWindowClass)); }))
            << "the wizard window did not appear";
    }
    HWND Control(Control control) const { return GetDlgItem(window_, ControlId(control)); }
    void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }
    void ClickLabel(wizard::Control label) {
        PostMessageW(window_, WM_COMMAND, MAKEWPARAM(ControlId(label), STN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(label)));
    }
    HWND WaitForChooser() {
        HWND chooser = nullptr;
        WaitUntil([&] { return (chooser = ShownWindow(kChooserWindowClass)); });
        return chooser;
    }
    HWND WaitForBox(const wchar_t* title) {
        HWND box = nullptr;
        WaitUntil([&] { return (box = FindWindowW(L"#32770", title)); });
        return box;
    }
    void CloseWizard() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wizard_.WaitForExit(10000)) << "the wizard did not end";
    }

    JobProcess wizard_;
    HWND window_ = nullptr;
};

TEST_F(WizardWindowTest, ShowsStepOneWithItsButtonsAndEndsOnClose) {
    StartWizard();
    EXPECT_EQ(TextOf(window_), L"Quillmark");
    EXPECT_EQ(TextOf(Control(Control::forw)), L"&Avanti");
    EXPECT_EQ(TextOf(Control(Control::back)), L"&Indiet");
    EXPECT_EQ(TextOf(Control(Control::exit)), L"&Esci");
    EXPECT_FALSE(IsWindowEnabled(Control(Control::forw)));
    EXPECT_FALSE(IsWindowEnabled(Control(Control::back)));
    EXPECT_TRUE(IsWindowEnabled(Control(Control::exit)));
    EXPECT_TRUE(IsWindowVisible(Control(Control::browse)));
    Click(Control(Control::exit));
    EXPECT_TRUE(wizard_.WaitForExit(10000));
}

TEST_F(WizardWindowTest, TheChooserClassifiesTheDefaultFolderAsAFreshProject) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    ClickLabel(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser) << "the chooser did not open";
    EXPECT_EQ(TextOf(chooser), L"   Progetto-Selezione  ");
    Click(GetDlgItem(chooser, kCommand1Id));
    EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kChooserWindowClass, nullptr); }))
        << "the chooser stayed open";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(Control::forw)) != FALSE; }));
    EXPECT_EQ(TextOf(Control(Control::path)), Widen(kDefaultProjectFolder));

    Click(Control(Control::forw));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(Control::maintitel)) == L"Testspiel"; }));
    EXPECT_TRUE(IsWindowEnabled(Control(Control::back)));
    CloseWizard();
}

TEST_F(WizardWindowTest, AFolderWithoutIniIsRefusedAndTheChooserStaysOpen) {
    DefaultProject project({"RPG_RT.exe"});
    StartWizard();
    ClickLabel(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser);
    Click(GetDlgItem(chooser, kCommand1Id));
    HWND box = WaitForBox(L" Fehler");
    ASSERT_TRUE(box) << "no error box; windows: " << VisibleWindows();
    EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"RPG_RT.ini wurde nicht gefunden");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindow(chooser));
    EXPECT_FALSE(IsWindowEnabled(Control(Control::forw)));
    Click(GetDlgItem(chooser, kCommand2Id));
    EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kChooserWindowClass, nullptr); }));
    CloseWizard();
}

TEST_F(WizardWindowTest, AnInstalledPatchIsOfferedForRemovalAndDecliningGoesOn) {
    DefaultProject project({"RPG_RT.exe", "RPG.res", "RPG.ini"});
    StartWizard();
    ClickLabel(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser);
    Click(GetDlgItem(chooser, kCommand1Id));
    HWND box = WaitForBox(L"Q-K");
    ASSERT_TRUE(box) << "no removal offer; windows: " << VisibleWindows();
    EXPECT_FALSE(FindWindowW(kChooserWindowClass, nullptr)) << "the chooser must close first";
    EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"Klickwerk gefunden!\r\nDeinstallieren?");
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(Control::forw)) != FALSE; }));
    EXPECT_TRUE(std::filesystem::exists(DefaultProject::fs() / "RPG.res"));
    CloseWizard();
}

}  // namespace
}  // namespace qm::wizard
