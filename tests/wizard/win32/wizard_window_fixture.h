// The wizard program started and driven from outside, through its controls' identities:
// the project folders and the fixture that the cases through the wizard's window share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "installer/settings_block.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/wizard_built_win32.h"
#include "wizard/chooser.h"
#include "wizard/control_ids.h"

namespace qm::wizard {

using testing::Descendant;
using testing::JobProcess;
using testing::ShownWindow;
using testing::TextOf;
using testing::VisibleWindows;
using testing::WaitUntil;

inline std::wstring WizardProgram() { return testing::WindowsPath(QM_WIZARD_EXE); }

inline void WriteProject(const std::string& folder, const std::vector<std::string>& files) {
    for (const std::string& name : files) {
        const std::string content =
            name == "RPG_RT.ini" ? "[RPG_RT]\r\nGameTitle=Testspiel\r\n" : "runtime";
        Bytes bytes(content.begin(), content.end());
        // A Launcher waiting to go in carries its settings block.
        if (name == "~qm~RT.new") AppendSettingsBlock(bytes, BuildSettingsBag({}));
        CreateNewFile(folder + "\\" + name, bytes);
    }
}

// A project folder at a fixed place, made anew for each test and removed after it.
class ProjectAt {
public:
    ProjectAt(std::string folder, const std::vector<std::string>& files)
        : folder_(std::move(folder)) {
        std::filesystem::remove_all(fs());
        std::filesystem::create_directories(fs());
        WriteProject(folder_, files);
    }
    ~ProjectAt() {
        std::error_code ignored;
        std::filesystem::remove_all(fs(), ignored);
    }
    std::filesystem::path fs() const { return testing::FromUtf8(folder_); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fs()))
            names.push_back(testing::Utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string folder_;
};

// The project folder a chooser opens at first.
class DefaultProject : public ProjectAt {
public:
    explicit DefaultProject(const std::vector<std::string>& files)
        : ProjectAt(kDefaultProjectFolder, files) {}
};

class WizardWindowTest : public ::testing::Test {
protected:
    void StartWizard() {
        ASSERT_TRUE(wizard_.Start(WizardProgram()));
        // A loaded machine can take a while to start a Wine program.
        ASSERT_TRUE(
            WaitUntil([&] { return (window_ = ShownWindow(kWizardWindowClass)); }, 30000))
            << "the wizard window did not appear";
        ASSERT_TRUE(testing::WaitForWholeWizard(window_)) << "the later pages were never built";
    }
    HWND Control(wizard::Control control) const {
        return Descendant(window_, ControlId(control));
    }
    void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }
    void Click(wizard::Control control) { Click(Control(control)); }
    // The mnemonic of a caption, as Alt and the letter give it.
    void PressAlt(wchar_t letter) {
        PostMessageW(Control(Control::exit), WM_SYSCHAR, letter, 1 << 29);
    }
    bool Checked(wizard::Control box) const {
        return SendMessageW(Control(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool Enabled(wizard::Control control) const { return IsWindowEnabled(Control(control)); }
    bool Seen(wizard::Control control) const { return IsWindowVisible(Control(control)); }
    // The page the user sees, waited for: clicks are posted and take their time.
    bool ShowsPage(wizard::Control page) const {
        return WaitUntil([&] { return Seen(page); }, 5000);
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
    // Browse, then OK on the folder the chooser opens at; the chooser, or null when it did
    // not open.
    HWND ClassifyInTheChooser() {
        Click(Control::browse);
        HWND chooser = WaitForChooser();
        if (chooser) Click(GetDlgItem(chooser, kCommand1Id));
        return chooser;
    }
    void AcceptTheDefaultProject() {
        ASSERT_TRUE(ClassifyInTheChooser()) << "the chooser did not open";
        ASSERT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }))
            << "forw stayed disabled; windows: " << VisibleWindows();
    }
    // Yes to the removal offer; the removal ends in its success box.
    void AcceptTheRemovalOffer() {
        HWND offer = WaitForBox(L"Q-K");
        ASSERT_TRUE(offer) << "no removal offer; windows: " << VisibleWindows();
        PostMessageW(offer, WM_COMMAND, IDYES, 0);
        HWND done = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            done = FindWindowW(L"#32770", L"Q-K");
            return done && TextOf(GetDlgItem(done, 0xFFFF)) == L"Klickwerk erfolgreich gelöscht!";
        })) << "no success box; windows: " << VisibleWindows();
        PostMessageW(done, WM_COMMAND, IDOK, 0);
    }
    // From step 4 on: no menu options, the logo as it stands, and the install ends in
    // "Fertig".
    void InstallWithoutMenuOptionsFromStepFour() {
        Click(Control::Check11);
        ASSERT_TRUE(WaitUntil([&] { return Checked(Control::Check11); }));
        for (wizard::Control page : {Control::Frame9, Control::Frame10}) {
            Click(Control::forw);
            ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
        }
        Click(Control::Label23);
        HWND done = testing::WaitForMessageBox(L"Q-K");
        ASSERT_TRUE(done) << "no box Q-K; windows: " << VisibleWindows();
        EXPECT_EQ(testing::MessageBoxText(done), L"Fertig");
        EXPECT_TRUE(testing::Answer(done, IDOK));
    }
    void CloseWizard() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wizard_.WaitForExit(10000)) << "the wizard did not end";
    }

    JobProcess wizard_;
    HWND window_ = nullptr;
};

}  // namespace qm::wizard
