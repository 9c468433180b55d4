// Starts quillmark.exe and drives its windows through their controls' identities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/os/text_win32.h"
#include "platform/os/windows.h"

#include <commctrl.h>
#include <psapi.h>

#include "tests/support/bmp_files.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/wizard_built_win32.h"
#include "tests/support/xdotool_win32.h"
#include "tests/wizard/win32/wizard_window_fixture.h"
#include "wizard/chooser.h"
#include "wizard/control_ids.h"

namespace qm::wizard {
namespace {

// One row of the caption table: a control's identity and the exact text its window has to return.
// The ampersand that marks a mnemonic is part of that text, so "&Avanti" is written here with it.
struct Designed {
    Control control;
    const wchar_t* caption;
};

TEST_F(WizardWindowTest, EveryControlCarriesItsCaptionBlanksIncluded) {
    // Captions are compared character by character, so the blanks before and after a word count: "
    // Sx " has two in front and one behind. The last three rows are empty because no project is
    // chosen in this test, and the wizard has no path, title or status to show yet.
    const Designed designed[] = {
        {Control::back, L"&Indiet"},
        {Control::forw, L"&Avanti"},
        {Control::exit, L"&Esci"},
        {Control::Frame1, L"  Installazione di Quillmark  "},
        {Control::Frame2, L"  Passo 2: Config. Mouse    "},
        {Control::Frame3, L" Passo 3: Potere Mouse "},
        {Control::Frame4, L" Passo 4: Opzioni Menù "},
        {Control::Frame9, L"Passo 5: Start Logo "},
        {Control::Frame10, L" Passo 6: Fine del Wizard"},
        {Control::Label5, L"Selezionare la cartella del progetto:"},
        {Control::browse, L"Browse"},
        {Control::Label6, L"Selezione Tasti Mouse:"},
        {Control::Check1, L"Tasto Sinistro                 (Invio)"},
        {Control::Check2, L"Tasto Destro                 (Esc)   "},
        {Control::Check3, L"Nothing                            (O, U)"},
        {Control::Label7, L"Direzioni Mouse:      "},
        {Control::Check4, L"  Su"},
        {Control::Check5, L"  Giù"},
        {Control::Check6, L"  Sx "},
        {Control::Check7, L"  Dx  "},
        {Control::Check8, L"Non inserire il Mouse     "},
        {Control::Label10, L" Potere: "},
        {Control::tol, L"6"},
        {Control::Label12, L"Test Game"},
        {Control::Frame5, L"Menù:"},
        {Control::Option2, L"Sotto"},
        {Control::Option1, L"Al centro   "},
        {Control::Frame6, L"Scelte: "},
        {Control::Option4, L"Non Scambiare    "},
        {Control::Option3, L"Scambiare Load con Exit  "},
        {Control::Frame7, L"Logo: "},
        {Control::Option5, L"Tutte le 3 img "},
        {Control::Option8, L"Saltare     "},
        {Control::Frame8, L"Load: "},
        {Control::Option13, L"Normal"},
        {Control::Option12, L"Load come lo Start    "},
        {Control::Label15, L"  Opzioni di Default  "},
        {Control::Check11, L"Nessuna opzione Menù    "},
        {Control::Label17, L"scegli logo"},
        {Control::Check10, L"Bord"},
        {Control::Check9, L"Nessun logo        "},
        {Control::Label19, L"[ Start Game ]"},
        {Control::Frame12, L"Installazione Finale:   "},
        {Control::Label23, L"[- Installazione -]"},
        {Control::Label24, L"Status:"},
        {Control::Frame11, L"  Finale:  "},
        {Control::path, L""},
        {Control::maintitel, L""},
        {Control::Status, L""},
    };
    // Controls of later pages can be looked up from step 1, because StartWizard also waits until
    // the whole wizard is built.
    StartWizard();
    EXPECT_EQ(TextOf(window_), L"Quillmark");
    for (const Designed& entry : designed) {
        HWND control = Control(entry.control);
        // A missing control ends the test here, since there is no window to read a text from. A
        // wrong caption is an EXPECT instead, so the loop goes on and one run reports the other
        // mismatches too.
        ASSERT_TRUE(control) << NameOf(entry.control) << " is missing";
        EXPECT_EQ(TextOf(control), entry.caption) << NameOf(entry.control);
    }
    CloseWizard();
}

TEST_F(WizardWindowTest, StartsOnStepOneWithTheDesignedStates) {
    // No project folder is made or chosen here, so what is read below is what the program sets up
    // by itself.
    StartWizard();
    EXPECT_TRUE(Seen(Control::Frame1));
    for (wizard::Control page :
         {Control::Frame2, Control::Frame3, Control::Frame4, Control::Frame9, Control::Frame10})
        EXPECT_FALSE(Seen(page)) << NameOf(page);
    // On step 1 there is no page to go back to, and going on stays barred until the chooser has
    // accepted a folder. Other tests rely on this and take an enabled forw as the sign of
    // acceptance.
    EXPECT_FALSE(Enabled(Control::back));
    EXPECT_FALSE(Enabled(Control::forw));
    EXPECT_TRUE(Enabled(Control::exit));
    for (wizard::Control box : {Control::Check1, Control::Check2, Control::Check4,
                                Control::Check5, Control::Check6, Control::Check7,
                                Control::Option2, Control::Option4, Control::Option5,
                                Control::Option13, Control::Check9})
        EXPECT_TRUE(Checked(box)) << NameOf(box);
    for (wizard::Control box : {Control::Check3, Control::Check8, Control::Check10,
                                Control::Check11, Control::Option1, Control::Option3,
                                Control::Option8, Control::Option12})
        EXPECT_FALSE(Checked(box)) << NameOf(box);
    EXPECT_FALSE(Enabled(Control::Check3));
    EXPECT_FALSE(Enabled(Control::Check10));
    // SB_CTL is needed because HScroll1 is itself a scroll bar control and not the bar of a
    // window's edge. The position 6 agrees with the caption "6" that the table above expects of
    // tol.
    EXPECT_EQ(GetScrollPos(Control(Control::HScroll1), SB_CTL), 6);
    // Minus one lies outside the expected range of 0 to 12, so a call that leaves these values
    // untouched can't pass for a right answer.
    int minimum = -1, maximum = -1;
    GetScrollRange(Control(Control::HScroll1), SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 12);
    // Ends the program through its own button and not through CloseWizard, which posts WM_CLOSE.
    // That way out is thereby tested as well.
    Click(Control::exit);
    EXPECT_TRUE(wizard_.WaitForExit(10000));
}

// Made at its place: a client area of 7935 x 5100 twips at the system's DPI, the window
// in the centre of the work area.
TEST_F(WizardWindowTest, OpensCentredWithItsDesignedClientArea) {
    StartWizard();
    const HDC screen = GetDC(nullptr);
    // One DPI value serves for both width and height. At 96 DPI the expected client area is 7935 *
    // 96 / 1440 = 529 by 5100 * 96 / 1440 = 340 pixels.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT client{};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height
    // themselves.
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, MulDiv(7935, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(5100, dpi, 1440));
    RECT area{};
    RECT frame{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(window_, &frame);
    // Centred means that the gaps on opposite sides are equal. One pixel of difference is allowed
    // because an odd remainder can't be halved: 489 free pixels split into 244 and 245.
    EXPECT_NEAR(frame.left - area.left, area.right - frame.right, 1);
    EXPECT_NEAR(frame.top - area.top, area.bottom - frame.bottom, 1);
    CloseWizard();
}

// The program does not import comctl32: the manifest's class redirection must still load
// version 6 for the controls (the visual styles on Windows).
TEST_F(WizardWindowTest, TheControlsComeFromCommonControlsVersion6) {
    StartWizard();
    // Listing another process's modules needs both rights: one to query the process, the other to
    // read its memory.
    const UniqueHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, wizard_.id()));
    HMODULE modules[256] = {};
    DWORD size = 0;
    ASSERT_TRUE(K32EnumProcessModules(process.get(), modules, sizeof(modules), &size));
    std::vector<std::wstring> comctl32;
    for (DWORD i = 0; i < size / sizeof(HMODULE); ++i) {
        wchar_t name[MAX_PATH] = {};
        K32GetModuleFileNameExW(process.get(), modules[i], name, MAX_PATH);
        std::wstring path = name;
        // Paths may come back in any mixture of upper and lower case, so they are lowered before
        // the search for a lower-case name.
        std::transform(path.begin(), path.end(), path.begin(), towlower);
        if (path.find(L"comctl32") != std::wstring::npos) comctl32.push_back(path);
    }
    // None would mean that the library was not loaded, two that a second copy sits beside the
    // first. The file name is the same for versions 5 and 6, so the version is read from the
    // side-by-side folder in the path.
    ASSERT_EQ(comctl32.size(), 1u);
    EXPECT_NE(comctl32[0].find(L"common-controls_6595b64144ccf1df_6.0"), std::wstring::npos)
        << Narrow(comctl32[0]);
    CloseWizard();
}

TEST_F(WizardWindowTest, TheKeyboardAloneReachesEveryControlOfAPageInOrder) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    AcceptTheDefaultProject();
    // The letter is the mnemonic of "&Avanti", so even the way to step 2 goes without a mouse
    // click.
    PressAlt(L'a');
    ASSERT_TRUE(ShowsPage(Control::Frame2));
    // Check3 is missing from the order because it is disabled, and the search for the next tab
    // stop passes over disabled controls. Check1 stands at both ends so that the last pair tests
    // the way round from exit to the first box.
    const wizard::Control order[] = {Control::Check1, Control::Check2, Control::Check4,
                                     Control::Check5, Control::Check6, Control::Check7,
                                     Control::Check8, Control::back,   Control::forw,
                                     Control::exit,   Control::Check1};
    // Compares neighbours, so 11 entries give 10 steps. GetNextDlgTabItem works out the stop from
    // the window styles and order; no Tab key is sent and the focus doesn't move.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(GetNextDlgTabItem(window_, Control(order[i]), FALSE), Control(order[i + 1]))
            << "Tab from " << NameOf(order[i]);
    CloseWizard();
}

TEST_F(WizardWindowTest, EscapeLeavesTheWizardOpenAndAltAGoesForward) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    AcceptTheDefaultProject();
    // Posted to a button of the page, as if it had the focus. A dialog's usual key handling turns
    // Escape into a cancel command, which must not end this wizard.
    PostMessageW(Control(Control::forw), WM_KEYDOWN, VK_ESCAPE, 1);
    // The two top bits of the last argument mark a key that was down and is now released, as in a
    // real key-up message; the low 1 is the repeat count.
    PostMessageW(Control(Control::forw), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    PressAlt(L'a');  // handled after the Escape: the window is still there to take it
    EXPECT_TRUE(ShowsPage(Control::Frame2));
    EXPECT_TRUE(IsWindow(window_));
    // Alt and the letter of "&Esci" still end the program, so Escape is the key that is ignored
    // and not leaving by keyboard as such.
    PressAlt(L'e');
    EXPECT_TRUE(wizard_.WaitForExit(10000)) << "Alt+E (\"&Esci\") did not end the wizard";
}

TEST_F(WizardWindowTest, WalksAllSixStepsOnADemoProject) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    AcceptTheDefaultProject();
    // The label on page 1 repeats the accepted folder in full. forw was enabled before this line,
    // as AcceptTheDefaultProject waits for it.
    EXPECT_EQ(TextOf(Control(Control::path)), Widen(kDefaultProjectFolder));

    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame2));
    // The title comes from the GameTitle line that WriteProject puts into RPG_RT.ini. It is waited
    // for separately, as the page being visible doesn't prove that the text is already set.
    EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(Control::maintitel)) == L"Testspiel"; }));
    EXPECT_TRUE(Enabled(Control::back));
    // IsWindowVisible also looks at a window's parents, so a control counts as unseen as soon as
    // the page that holds it is hidden.
    EXPECT_FALSE(Seen(Control::browse)) << "page 1 must be covered";

    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame3));
    // The scroll bar tells its container of each step, as when its arrow is clicked.
    HWND bar = Control(Control::HScroll1);
    // A scroll bar control reports to its parent and passes its own handle along, so the message
    // goes to GetParent(bar). The handle can be sent to another process because window handles
    // hold across the desktop. One step right takes the starting 6 to 7.
    PostMessageW(GetParent(bar), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(Control::tol)) == L"7"; }));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 7);
    // SB_LEFT jumps to the lower end of the range, so the label goes from 7 straight to 0.
    PostMessageW(GetParent(bar), WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(bar));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(Control::tol)) == L"0"; }));

    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame4));
    EXPECT_FALSE(Seen(Control::Frame3));
    // Option2 is ticked from the start and Image12 goes with it. Choosing Option1 swaps the
    // picture for Image11, and the two options exclude each other.
    EXPECT_TRUE(Seen(Control::Image12));
    Click(Control::Option1);
    EXPECT_TRUE(WaitUntil([&] { return !Seen(Control::Image12); }));
    EXPECT_TRUE(Seen(Control::Image11));
    EXPECT_TRUE(Checked(Control::Option1));
    EXPECT_FALSE(Checked(Control::Option2));
    // Ticking Check11 disables the menu options but leaves their choice alone, so that unticking
    // it would not lose what the user had picked.
    Click(Control::Check11);
    EXPECT_TRUE(WaitUntil([&] { return !Enabled(Control::Option3); }));
    EXPECT_TRUE(Checked(Control::Option1)) << "selections stay";

    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame9));
    EXPECT_TRUE(Checked(Control::Check9));

    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame10));
    // Step 6 is the last page, so there is nothing to go forward to. The step back below has to
    // enable forw again.
    EXPECT_TRUE(WaitUntil([&] { return !Enabled(Control::forw); }));
    EXPECT_TRUE(Enabled(Control::back));

    Click(Control::back);
    ASSERT_TRUE(WaitUntil([&] { return !Seen(Control::Frame10); }));
    EXPECT_TRUE(Seen(Control::Frame9));
    EXPECT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }));
    CloseWizard();
}

TEST_F(WizardWindowTest, NoMouseSkipsStepThreeBothWays) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    AcceptTheDefaultProject();
    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame2));
    // Check8 means that no mouse is to be installed. It disables the choice of buttons without
    // clearing the ticks, and makes step 3, the mouse's strength, pointless in both directions.
    Click(Control::Check8);
    EXPECT_TRUE(WaitUntil([&] { return Checked(Control::Check8); }));
    EXPECT_FALSE(Enabled(Control::Check1));
    EXPECT_TRUE(Checked(Control::Check1)) << "the ticks stay";

    Click(Control::forw);
    // Step 2 leads directly to step 4. Frame3 is checked as well, since a page left visible behind
    // another would not be noticed otherwise.
    ASSERT_TRUE(ShowsPage(Control::Frame4));
    EXPECT_FALSE(Seen(Control::Frame3));
    // The way back has to take the same shortcut, so one click on back leads from step 4 to step
    // 2.
    Click(Control::back);
    ASSERT_TRUE(ShowsPage(Control::Frame2));
    EXPECT_FALSE(Seen(Control::Frame3));
    CloseWizard();
}

// The folder list's line that names a folder (lines are indented by depth).
int LineOf(HWND list, const std::wstring& name) {
    // Walks the lines from the top and returns the index of the first whose whole name matches, or
    // -1 if there is none. Callers ask anew after each change, because opening a folder can shift
    // the lines.
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        // The length comes without the terminating zero, so one more place is needed: for "  Game"
        // it is 6 and the buffer holds 7.
        std::wstring shown(SendMessageW(list, LB_GETTEXTLEN, line, 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(shown.data()));
        // The reported length may be larger than the text, so the string is cut at its real end.
        // Otherwise trailing zeros would make the comparison below fail.
        shown.resize(wcslen(shown.c_str()));
        // Takes off the indent, so "  Game" becomes "Game" whatever its depth in the tree.
        shown.erase(0, shown.find_first_not_of(L' '));
        if (shown == name) return line;
    }
    return -1;
}

// Posts the four messages that Windows delivers for a real double click: down, up, double click,
// up. The first pair selects the line, the third message opens it. The line must be a valid index,
// as its rectangle gives the place to click: 4 pixels in from the left, halfway down.
void DoubleClick(HWND list, int line) {
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, line, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
}

TEST_F(WizardWindowTest, TheChooserOpensFoldersByDoubleClickAndEnterAndClassifiesTheLast) {
    std::filesystem::remove_all(testing::FromUtf8(kDefaultProjectFolder));
    // ProjectAt removes the Game folder alone, so the folder above it is removed by hand at the
    // end of the test. The destructor that runs after that ignores errors and doesn't mind that
    // its folder has already gone.
    const std::string top = "C:\\qm-chooser-test";
    ProjectAt project(top + "\\Game", {"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    Click(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(TextOf(chooser), L"   Progetto-Selezione  ");
    EXPECT_EQ(TextOf(GetDlgItem(chooser, kCommand1Id)), L"&OK");
    EXPECT_EQ(TextOf(GetDlgItem(chooser, kCommand2Id)), L"& Chiudi  ");
    EXPECT_TRUE(GetWindowLongPtrW(chooser, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    HWND list = GetDlgItem(chooser, kDir1Id);
    ASSERT_TRUE(WaitUntil([&] { return LineOf(list, L"qm-chooser-test") >= 0; }))
        << "the chooser does not show the folders of C:\\";

    DoubleClick(list, LineOf(list, L"qm-chooser-test"));
    ASSERT_TRUE(WaitUntil([&] { return LineOf(list, L"Game") >= 0; }));
    // Enter acts on the selected line, so Game is selected first. The selection is sent and not
    // posted, which means it is in place before the key arrives.
    SendMessageW(list, LB_SETCURSEL, LineOf(list, L"Game"), 0);
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 1);  // the focus is on the list
    // Game has no folders of its own, so once open it is both the selected line and the last one:
    // at index 2 the list has 3 lines. LineOf is asked again on each try because the list may be
    // refilled meanwhile.
    ASSERT_TRUE(WaitUntil([&] {
        return SendMessageW(list, LB_GETCURSEL, 0, 0) == LineOf(list, L"Game") &&
               SendMessageW(list, LB_GETCOUNT, 0, 0) == LineOf(list, L"Game") + 1;
    })) << "Enter did not open the folder";

    Click(GetDlgItem(chooser, kCommand1Id));
    // An accepted folder closes the chooser without a question, and the full path, made up of the
    // two names opened above, appears on page 1.
    EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kChooserWindowClass, nullptr); }))
        << "the chooser stayed open";
    EXPECT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }));
    EXPECT_EQ(TextOf(Control(Control::path)), L"C:\\qm-chooser-test\\Game");
    CloseWizard();
    std::filesystem::remove_all(testing::FromUtf8(top));
}

// A project whose folder text has `characters` characters: beyond 248 the game's own
// "\RPG_RT.exe" passes what Windows takes, and the chooser refuses it; up to there the
// install and the removal work.
struct LongFolderCase {
    const char* name;
    // Counts the whole path, drive included. "\RPG_RT.exe" adds 11 characters, so 248 gives 259,
    // which with the terminating zero just fills the 260 of MAX_PATH. With 249 there is no room
    // left for the zero.
    std::size_t characters;
    bool accepted;
};

// Made and removed by the system's own calls: the C library's stop at MAX_PATH.
class LongFolderTest : public WizardWindowTest,
                       public ::testing::WithParamInterface<LongFolderCase> {
protected:
    // Runs after a failed test too. The files may stand under their names from before or after the
    // install, so all four are tried and a missing one does no harm. A folder can be removed only
    // when empty, hence files first, then the inner folder, then the outer.
    void TearDown() override {
        for (const char* name : {"\\RPG_RT.exe", "\\RPG_RT.ini", "\\RPG.res", "\\RPG.ini"})
            DeleteFileW(Widen(folder_ + name).c_str());
        RemoveDirectoryW(Widen(folder_).c_str());
        RemoveDirectoryW(Widen(top_).c_str());
    }
    // Browse, open the two names down to the folder, and OK: the chooser.
    HWND ChooseTheLongFolder(const std::string& top, const std::string& game) {
        // Needs a wizard on step 1. The helper returns a window, so it can't use the ASSERT
        // macros, which need a void function; it reports with EXPECT, and the caller has to look
        // at HasFailure.
        Click(Control::browse);
        HWND chooser = WaitForChooser();
        EXPECT_TRUE(chooser);
        if (!chooser) return nullptr;
        HWND list = GetDlgItem(chooser, kDir1Id);
        for (const std::string& name : {top, game}) {
            const std::wstring line = Widen(name);
            EXPECT_TRUE(WaitUntil([&] { return LineOf(list, line) >= 0; })) << name;
            DoubleClick(list, LineOf(list, line));
            // Waits until the opened folder is the selected line before the next name is looked
            // for, since the list changes with each folder opened.
            EXPECT_TRUE(WaitUntil([&] {
                return SendMessageW(list, LB_GETCURSEL, 0, 0) == LineOf(list, line);
            })) << "the chooser did not open " << name;
        }
        Click(GetDlgItem(chooser, kCommand1Id));
        return chooser;
    }
    // The name has to start with a backslash, as it is appended to the folder as it stands.
    bool Exists(const char* name) const {
        return GetFileAttributesW(Widen(folder_ + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Filled by the test before it makes the folders, and read by Exists and TearDown.
    std::string top_, folder_;
};

TEST_P(LongFolderTest, TheChooserRefusesAFolderTooLongToStartTheGameFrom) {
    std::filesystem::remove_all(testing::FromUtf8(kDefaultProjectFolder));
    // C:\<top>\<game>: two names, as a file system takes no single one this long.
    const std::string top = "qm-long-" + std::string(150, 'a');
    // The 4 stands for "C:\" and the backslash between the names. The first name has 8 + 150 = 158
    // characters, so a path of 248 leaves 248 - 4 - 158 = 86 for the second, and one of 285 leaves
    // 123.
    const std::string game = std::string(GetParam().characters - 4 - top.size(), 'g');
    top_ = "C:\\" + top;
    folder_ = top_ + "\\" + game;
    ASSERT_EQ(folder_.size(), GetParam().characters);
    // CreateDirectoryW makes one level at a time, so the outer folder has to come first.
    ASSERT_TRUE(CreateDirectoryW(Widen(top_).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Widen(folder_).c_str(), nullptr));
    WriteProject(folder_, {"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    HWND chooser = ChooseTheLongFolder(top, game);
    // HasFailure also counts the EXPECTs of the helper; HasFatalFailure would miss them and let
    // the test go on with a chooser that is not where it should be.
    if (HasFailure()) return;
    if (GetParam().accepted) {
        ASSERT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }));
        EXPECT_EQ(TextOf(Control(Control::path)), Widen(folder_));
        // Installed there (the stand-in runtime has no menu spots: no menu options) ...
        for (wizard::Control page : {Control::Frame2, Control::Frame3, Control::Frame4}) {
            Click(Control::forw);
            ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
        }
        InstallWithoutMenuOptionsFromStepFour();
        // A failed ASSERT inside a helper leaves only the helper, so the test has to check for
        // itself before it goes on.
        if (HasFatalFailure()) return;
        // An install moves the game's files aside: the runtime is now RPG.res and the ini is
        // RPG.ini, so the former ini name must be free.
        EXPECT_TRUE(Exists("\\RPG.res") && Exists("\\RPG.ini") && !Exists("\\RPG_RT.ini"));
        CloseWizard();
        // ... and removed again.
        StartWizard();
        // A second run on the same folder finds the installed patch and offers its removal, in
        // place of simply enabling forw as in the first run.
        ChooseTheLongFolder(top, game);
        if (HasFailure()) return;
        AcceptTheRemovalOffer();
        if (HasFatalFailure()) return;
        // The removal gives both files their former names, so the folder again holds what
        // WriteProject put there.
        EXPECT_TRUE(Exists("\\RPG_RT.exe") && Exists("\\RPG_RT.ini"));
        EXPECT_FALSE(Exists("\\RPG.res") || Exists("\\RPG.ini"));
    } else {
        HWND box = WaitForBox(L" Fehler");
        ASSERT_TRUE(box) << "no error box; windows: " << VisibleWindows();
        EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)),
                  L"Der Ordnerpfad ist zu lang. Von dort l\u00e4sst sich das Spiel nicht starten.");
        // There is nothing to decide, so the box has an OK button and no Cancel.
        EXPECT_TRUE(GetDlgItem(box, IDOK));
        EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_TRUE(IsWindow(chooser)) << "the chooser stays open for another folder";
        EXPECT_FALSE(Enabled(Control::forw));
        // The second button closes the chooser without taking a folder, so it is gone before the
        // wizard itself is closed.
        Click(GetDlgItem(chooser, kCommand2Id));
        EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kChooserWindowClass, nullptr); }));
    }
    CloseWizard();
}

// The first two lengths stand on either side of the limit, so moving it by one character fails a
// case. At 285 the folder's path is beyond MAX_PATH even without a file name.
INSTANTIATE_TEST_SUITE_P(Lengths, LongFolderTest,
                         ::testing::Values(LongFolderCase{"TheLongestThatFits", 248, true},
                                           LongFolderCase{"OnePastIt", 249, false},
                                           LongFolderCase{"Of285Characters", 285, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardWindowTest, AFolderWithoutIniIsRefusedAndTheChooserStaysOpen) {
    // The runtime alone is not enough for a project. No ini is written here, which is the one
    // difference from the folders that the other tests get accepted.
    DefaultProject project({"RPG_RT.exe"});
    StartWizard();
    HWND chooser = ClassifyInTheChooser();
    ASSERT_TRUE(chooser) << "the chooser did not open";
    HWND box = WaitForBox(L" Fehler");
    ASSERT_TRUE(box) << "no error box; windows: " << VisibleWindows();
    EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"RPG_RT.ini wurde nicht gefunden");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    // A refusal keeps the chooser open for another try and leaves forw disabled, as no folder has
    // been taken.
    EXPECT_TRUE(IsWindow(chooser));
    EXPECT_FALSE(Enabled(Control::forw));
    Click(GetDlgItem(chooser, kCommand2Id));
    EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kChooserWindowClass, nullptr); }));
    CloseWizard();
}

TEST_F(WizardWindowTest, AnInstalledPatchIsOfferedForRemovalAndDecliningGoesOn) {
    // RPG.res and RPG.ini beside RPG_RT.exe are what an install leaves behind, so this folder
    // counts as patched although RPG_RT.ini is missing.
    DefaultProject project({"RPG_RT.exe", "RPG.res", "RPG.ini"});
    StartWizard();
    HWND chooser = ClassifyInTheChooser();
    ASSERT_TRUE(chooser) << "the chooser did not open";
    HWND box = WaitForBox(L"Q-K");
    ASSERT_TRUE(box) << "no removal offer; windows: " << VisibleWindows();
    EXPECT_FALSE(FindWindowW(kChooserWindowClass, nullptr)) << "the chooser must close first";
    EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"Klickwerk gefunden!\r\nDeinstallieren?");
    EXPECT_EQ(TextOf(Control(Control::path)), Widen(kDefaultProjectFolder))
        << "behind the question the folder it is about";
    // Declining is no refusal of the folder: the wizard goes on with it, and the installed files
    // stay untouched.
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }));
    EXPECT_TRUE(std::filesystem::exists(project.fs() / "RPG.res"));
    CloseWizard();
}

// A hidden ini is the game's ini all the same: the removal gives it its former name.
TEST_F(WizardWindowTest, TheRemovalRenamesAHiddenIni) {
    DefaultProject project({"RPG_RT.exe", "RPG.res", "RPG.ini"});
    // Set before the wizard starts, so that the chooser already meets the file as hidden when it
    // classifies the folder.
    ASSERT_TRUE(SetFileAttributesW((project.fs() / "RPG.ini").c_str(), FILE_ATTRIBUTE_HIDDEN));
    StartWizard();
    HWND chooser = ClassifyInTheChooser();
    ASSERT_TRUE(chooser) << "the chooser did not open";
    AcceptTheRemovalOffer();
    if (HasFatalFailure()) return;
    // The whole list is compared, which shows two things at once: both files have their former
    // names, and nothing of the install is left beside them.
    EXPECT_EQ(project.Names(), (std::vector<std::string>{"RPG_RT.exe", "RPG_RT.ini"}));
    CloseWizard();
}

// Folders that a cut-off install or removal left half done: the chooser makes them whole,
// then classifies what it made.
struct HalfDone {
    const char* name;
    // The names the folder starts with. WriteProject gives each its content, and "~qm~RT.new" also
    // gets a settings block.
    std::vector<std::string> left;
    // Compared with Names(), which is sorted by character code, so the names must be listed in
    // that order: "RPG.res" comes before "RPG_RT.exe" because the dot sorts before the underscore.
    std::vector<std::string> whole;
    bool offersRemoval;
};

// Adds nothing but the parameter, so the test keeps the helpers of the window fixture.
class HalfDoneFolderTest : public WizardWindowTest,
                           public ::testing::WithParamInterface<HalfDone> {};

TEST_P(HalfDoneFolderTest, TheChooserMakesItWholeAndClassifiesIt) {
    DefaultProject project(GetParam().left);
    StartWizard();
    HWND chooser = ClassifyInTheChooser();
    ASSERT_TRUE(chooser) << "the chooser did not open";
    // First the recovery tells what it did, and why.
    HWND told = nullptr;
    // The removal offer has the same title, so the title doesn't tell the two boxes apart. The
    // beginning of the text does; the rest of the message may differ from case to case.
    ASSERT_TRUE(WaitUntil([&] {
        told = FindWindowW(L"#32770", L"Q-K");
        return told && TextOf(GetDlgItem(told, 0xFFFF)).rfind(L"Eine frühere Installation", 0) == 0;
    })) << "the recovery told nothing; windows: " << VisibleWindows();
    PostMessageW(told, WM_COMMAND, IDOK, 0);
    // The first box must be gone before the next is looked for. WaitForBox goes by the title and
    // would otherwise find this one again.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(told); }));
    if (GetParam().offersRemoval) {
        HWND box = WaitForBox(L"Q-K");
        ASSERT_TRUE(box) << "no removal offer; windows: " << VisibleWindows();
        EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"Klickwerk gefunden!\r\nDeinstallieren?");
        PostMessageW(box, WM_COMMAND, IDNO, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }))
        << "the folder was not accepted; windows: " << VisibleWindows();
    EXPECT_EQ(project.Names(), GetParam().whole);
    CloseWizard();
}

// The two cases end in opposite directions. In the first the new Launcher is ready, so the install
// is finished, its "~qm~" files go and the removal is offered. In the second the game has no
// RPG_RT.exe, so the files get their former names back and the folder is an unpatched project.
INSTANTIATE_TEST_SUITE_P(
    States, HalfDoneFolderTest,
    ::testing::Values(
        HalfDone{"install_with_the_launcher_ready",
                 {"RPG_RT.exe", "RPG_RT.ini", "RPG.res", "~qm~RT.new",
                  "~qm~PG.in~", "~qm~QM.run"},
                 {"RPG.ini", "RPG.res", "RPG_RT.exe"},
                 true},
        HalfDone{"runtime_left_without_its_name",
                 {"RPG.res", "RPG.ini"},
                 {"RPG_RT.exe", "RPG_RT.ini"},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The title shown on step 2 is the game window's caption, whichever layout its ini has:
// blanks and quotes around it are not part of it.
struct IniLayout {
    const char* name;
    // The complete bytes of the file, line ends and byte order mark included, as they are written
    // unchanged.
    std::string ini;
};

class IniLayoutTest : public WizardWindowTest, public ::testing::WithParamInterface<IniLayout> {};

TEST_P(IniLayoutTest, StepTwoShowsTheGamesTitle) {
    // The ini is left out of the list because WriteProject would write its own standard text. The
    // case's ini is put in by hand below.
    DefaultProject project({"RPG_RT.exe"});
    CreateNewFile(std::string(kDefaultProjectFolder) + "\\RPG_RT.ini",
                  Bytes(GetParam().ini.begin(), GetParam().ini.end()));
    StartWizard();
    AcceptTheDefaultProject();
    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame2));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(Control(Control::maintitel)) == L"Testspiel"; }))
        << "shown: " << Narrow(TextOf(Control(Control::maintitel)));
    CloseWizard();
}

// The expected title is the same for all layouts. They vary the line ends, the place and letter
// case of the key, blanks around the equals sign and the value, quotes, and a byte order mark
// ahead of the section line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, IniLayoutTest,
    ::testing::Values(
        IniLayout{"editor_layout", "[RPG_RT]\r\nGameTitle=Testspiel\r\nMapEditMode=1\r\n"},
        IniLayout{"lf_line_ends_and_another_key_first",
                  "[RPG_RT]\nFullPackageFlag=1\ngametitle = Testspiel\n"},
        IniLayout{"editor_layout_with_blanks", "[RPG_RT]\r\nGameTitle= Testspiel \r\n"},
        IniLayout{"editor_layout_with_quotes", "[RPG_RT]\r\nGameTitle=\"Testspiel\"\r\n"},
        IniLayout{"utf8_byte_order_mark", "\xEF\xBB\xBF[RPG_RT]\r\nGameTitle=Testspiel\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The project folder goes (a drive taken out) while the wizard stands on step 6: the box
// names it, and the way back to step 1 leads to choosing it again.
TEST_F(WizardWindowTest, AFolderThatWentAwayIsNamedAndCanBeChosenAgain) {
    // Held by a pointer so that the folder can be removed and made again in the middle of the
    // test, while the wizard keeps running.
    auto project = std::make_unique<DefaultProject>(std::vector<std::string>{"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    AcceptTheDefaultProject();
    for (wizard::Control page : {Control::Frame2, Control::Frame3, Control::Frame4, Control::Frame9,
                                 Control::Frame10}) {
        Click(Control::forw);
        ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
    }
    // The destructor deletes the folder from the disk. The wizard is already on step 6 and has the
    // path from step 1.
    project.reset();
    Click(Control::Label23);
    HWND box = testing::WaitForMessageBox(L" Fehler");
    ASSERT_TRUE(box) << "no error box; windows: " << VisibleWindows();
    EXPECT_EQ(testing::MessageBoxText(box),
              L"Der Projektordner C:\\Programme\\ASCII\\RPG2000\\Project ist nicht mehr da. "
              L"Bitte zu Schritt 1 zurückgehen und den Projektordner erneut wählen.");
    EXPECT_TRUE(testing::Answer(box, IDOK));
    // Makes the folder again at the same place, so that choosing it on step 1 can succeed.
    project = std::make_unique<DefaultProject>(std::vector<std::string>{"RPG_RT.exe", "RPG_RT.ini"});
    // Each step back hides the page it leaves.
    for (wizard::Control page : {Control::Frame10, Control::Frame9, Control::Frame4, Control::Frame3,
                                 Control::Frame2}) {
        // back has to be enabled before it is clicked, as a disabled button takes no click.
        // Waiting for the page to go keeps the next click from arriving before this step is done.
        ASSERT_TRUE(WaitUntil([&] { return Enabled(Control::back); })) << NameOf(page);
        Click(Control::back);
        ASSERT_TRUE(WaitUntil([&] { return !Seen(page); })) << NameOf(page);
    }
    // back is disabled on step 1, so this shows that five steps back were enough to arrive there.
    ASSERT_TRUE(WaitUntil([&] { return !Enabled(Control::back); })) << "not back at step 1";
    AcceptTheDefaultProject();
    CloseWizard();
}

// Another version of the runtime, holding none of the menu patterns: detection and the
// install both say so and change nothing; with "Nessuna opzione Menù" the install goes on.
TEST_F(WizardWindowTest, AnotherRuntimeVersionIsRefusedTheMenuOptionsOnly) {
    // The runtime that WriteProject writes is the plain text "runtime", 7 bytes, in which no menu
    // pattern can be found.
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    const std::wstring refusal =
        L"Die Menü-Stellen wurden in dieser Runtime nicht gefunden. Die Menü-Optionen lassen "
        L"sich nicht anwenden.";
    const std::wstring installRefusal =
        L"Die Menü-Stellen wurden in dieser Runtime nicht gefunden. Die gewählten Menü-Optionen "
        L"lassen sich nicht anwenden. Mit \"Nessuna opzione Menù\" wird der Rest ohne die "
        L"Menü-Änderungen installiert.";
    // Checks one error box and answers it. An ASSERT in here leaves the lambda and not the test,
    // and the trace adds to a failure which of the two places it came from.
    auto expectRefusal = [&](const char* where, const std::wstring& text) {
        SCOPED_TRACE(where);
        HWND box = testing::WaitForMessageBox(L" Fehler");
        ASSERT_TRUE(box) << "no error box; windows: " << VisibleWindows();
        EXPECT_EQ(testing::MessageBoxText(box), text);
        EXPECT_TRUE(GetDlgItem(box, IDOK));
        EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
        EXPECT_TRUE(testing::Answer(box, IDOK));
    };
    StartWizard();
    AcceptTheDefaultProject();
    for (wizard::Control page : {Control::Frame2, Control::Frame3, Control::Frame4}) {
        Click(Control::forw);
        ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
    }
    // Picks the option that is not the starting one. If the detection fell back to the starting
    // state in spite of finding nothing, the check after the box would show it.
    Click(Control::Option1);
    ASSERT_TRUE(WaitUntil([&] { return Checked(Control::Option1); }));
    Click(Control::Label15);
    expectRefusal("detection", refusal);
    EXPECT_TRUE(Checked(Control::Option1)) << "a group that was not found stays as it is";
    EXPECT_TRUE(Enabled(Control::Label15));

    for (wizard::Control page : {Control::Frame9, Control::Frame10}) {
        Click(Control::forw);
        ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
    }
    // The menu options still differ from "no menu options", so the install has to refuse as a
    // whole before it touches a file. The checks below look for that: unchanged runtime size, no
    // RPG.res and an empty status.
    Click(Control::Label23);
    expectRefusal("install", installRefusal);
    EXPECT_TRUE(Enabled(Control::Label23));
    EXPECT_EQ(TextOf(Control(Control::Status)), L"");
    // 7 is the length of "runtime", the content the file started with.
    EXPECT_EQ(std::filesystem::file_size(project.fs() / "RPG_RT.exe"), 7u) << "the runtime stays";
    EXPECT_FALSE(std::filesystem::exists(project.fs() / "RPG.res"));

    // Two steps back lead from step 6 to step 4, where the helper below expects to start. It ticks
    // the box for no menu options and installs.
    ASSERT_TRUE(WaitUntil([&] { return Enabled(Control::back); }));
    Click(Control::back);
    ASSERT_TRUE(ShowsPage(Control::Frame9));
    Click(Control::back);
    ASSERT_TRUE(ShowsPage(Control::Frame4));
    InstallWithoutMenuOptionsFromStepFour();
    if (HasFatalFailure()) return;
    // The same 7 bytes now stand under the other name, so the former runtime was moved and not
    // altered.
    EXPECT_EQ(std::filesystem::file_size(project.fs() / "RPG.res"), 7u) << "moved aside unchanged";
    CloseWizard();
}

// The logo file dialog: its name box takes a full file name, OK opens it.
constexpr int kFileNameBox = 0x47C;

// One picture to pick and what should come of it. `file` gets the bytes of the test picture and
// returns those to be written, so a case can damage them first.
struct LogoCase {
    const char* name;
    // The file to pick, made in the project folder from a picture of tests/data.
    std::function<Bytes(Bytes picture)> file;
    bool loads;
};

// Shared by the tests of the logo page: the way to step 5 and the handling of the file dialog.
class LogoPageTest : public WizardWindowTest {
protected:
    // Needs a started wizard on step 1 and an existing default project. It ends on Frame9, having
    // waited for each page before the next click.
    void GoToTheLogoPage() {
        AcceptTheDefaultProject();
        for (wizard::Control page : {Control::Frame2, Control::Frame3, Control::Frame4, Control::Frame9}) {
            Click(Control::forw);
            ASSERT_TRUE(ShowsPage(page)) << "windows: " << VisibleWindows();
        }
    }
    // `where`, when given, gets the place the dialog took on the screen.
    void PickInTheFileDialog(const std::string& file, RECT* where = nullptr) {
        HWND dialog = nullptr;
        // Goes by the window class alone, which message boxes share. No other box of the kind may
        // be open when this is called.
        ASSERT_TRUE(WaitUntil([&] { return (dialog = ShownWindow(L"#32770")); }, testing::kWindowWait))
            << "no file dialog; windows: " << VisibleWindows();
        // The place has to be read now, as a closed dialog has no rectangle left.
        if (where) GetWindowRect(dialog, where);
        HWND name = Descendant(dialog, kFileNameBox);
        ASSERT_TRUE(name);
        // Sent and not posted: the call returns when the text is in the box, so the OK posted next
        // finds the full name. The converted string also lives just until the end of this
        // statement.
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(file).c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // The caller may look at the wizard as soon as this returns, so the dialog must have gone
        // by then.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }
};

class LogoChoiceTest : public LogoPageTest, public ::testing::WithParamInterface<LogoCase> {};

// An 8-bit run-length encoded BMP, a form Windows opens, loads as the logo; the same file
// cut before its end is refused, and the dialog opens again.
TEST_P(LogoChoiceTest, APickedBmpLoadsOrIsRefused) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    std::string source = QM_TEST_DATA "/logo_rle8.bmp";
    std::replace(source.begin(), source.end(), '/', '\\');
    Bytes picture;
    ASSERT_TRUE(ReadWholeFile(source, picture)) << source;
    const std::string logo = kDefaultProjectFolder + std::string("\\logo.bmp");
    // Written into the project folder, so it is removed together with it when the test ends.
    ASSERT_TRUE(CreateNewFile(logo, GetParam().file(picture)));
    StartWizard();
    GoToTheLogoPage();
    // "No logo" is ticked at the start. Losing that tick is the sign of a loaded picture further
    // down, so the state before the pick has to be certain.
    ASSERT_TRUE(Checked(Control::Check9));

    Click(Control::Label17);
    PickInTheFileDialog(logo);
    if (GetParam().loads) {
        // A loaded logo clears "no logo" and enables Check10, which belongs to a logo and is
        // disabled without one.
        EXPECT_TRUE(WaitUntil([&] { return !Checked(Control::Check9); }))
            << "windows: " << VisibleWindows();
        EXPECT_TRUE(Enabled(Control::Check10));
        EXPECT_FALSE(ShownWindow(L"#32770", L" Fehler"));
    } else {
        HWND box = testing::WaitForMessageBox(L" Fehler");
        ASSERT_TRUE(box) << "no error box; windows: " << VisibleWindows();
        EXPECT_EQ(testing::MessageBoxText(box), L"Ungültiges Format");
        ASSERT_TRUE(testing::Answer(box, IDOK));
        HWND again = nullptr;
        // The error box has been answered, so the next dialog of this class is the file dialog
        // again.
        ASSERT_TRUE(WaitUntil([&] { return (again = ShownWindow(L"#32770")); }))
            << "the dialog did not open again";
        PostMessageW(again, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(again); }));
        // After a refused picture and a cancelled dialog, the page is as it was before the first
        // click.
        EXPECT_TRUE(Checked(Control::Check9));
        EXPECT_FALSE(Enabled(Control::Check10));
    }
    CloseWizard();
}

// Both cases start from the same picture. The second is two bytes shorter, so the missing end is
// the one thing that can make the difference.
INSTANTIATE_TEST_SUITE_P(
    Pictures, LogoChoiceTest,
    ::testing::Values(LogoCase{"Rle8Bmp", [](Bytes bmp) { return bmp; }, true},
                      LogoCase{"Rle8BmpCutShort", [](Bytes bmp) { bmp.resize(bmp.size() - 2); return bmp; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The chooser belongs to page 1: going on closes it, so that no folder is taken behind
// the title that step 2 has read.
TEST_F(WizardWindowTest, GoingOnFromStepOneClosesTheChooser) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    AcceptTheDefaultProject();
    // forw is already enabled by the first choice, so the wizard can be moved on while the chooser
    // is open a second time.
    Click(Control::browse);
    ASSERT_TRUE(WaitForChooser()) << "the chooser did not open again";
    Click(Control::forw);
    ASSERT_TRUE(ShowsPage(Control::Frame2));
    EXPECT_TRUE(WaitUntil([] { return !FindWindowW(kChooserWindowClass, nullptr); }))
        << "the chooser stayed open on step 2";
    Click(Control::back);
    ASSERT_TRUE(WaitUntil([&] { return !Seen(Control::Frame2); }));
    // Going back must not bring the chooser up again, and the folder chosen first is still the one
    // shown.
    EXPECT_FALSE(FindWindowW(kChooserWindowClass, nullptr));
    EXPECT_EQ(TextOf(Control(Control::path)), Widen(kDefaultProjectFolder));
    CloseWizard();
}

// A BMP of one colour, 4 x 4 pixels, 24 bits.
Bytes OneColourBmp(testing::Rgba colour) {
    testing::BmpFile bmp;
    bmp.width = 4;
    bmp.height = 4;
    bmp.bits = 24;
    // A BMP stores a pixel as blue, green, red. Four pixels of 3 bytes make a row of 12, already a
    // multiple of 4, so the 48 bytes need no padding between rows.
    for (int pixel = 0; pixel < 16; ++pixel)
        bmp.pixels.insert(bmp.pixels.end(), {colour.b, colour.g, colour.r});
    return bmp.Write();
}

// The colour the screen shows in the middle of a control.
COLORREF SeenColourAt(HWND control) {
    // Reads from the screen and not from the control, so it sees what a user sees, including a
    // window lying on top or a repaint that has not happened yet.
    RECT box{};
    GetWindowRect(control, &box);
    HDC screen = GetDC(nullptr);
    const COLORREF colour =
        GetPixel(screen, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The thumbnail shows each picked logo at once, the second in place of the first, also
// when it was already shown (empty) before the first pick.
TEST_F(LogoPageTest, TheThumbnailShowsEachPickedLogoAtOnce) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    const std::string red = kDefaultProjectFolder + std::string("\\red.bmp");
    const std::string green = kDefaultProjectFolder + std::string("\\green.bmp");
    ASSERT_TRUE(CreateNewFile(red, OneColourBmp(testing::kRed)));
    ASSERT_TRUE(CreateNewFile(green, OneColourBmp(testing::kGreen)));
    StartWizard();
    GoToTheLogoPage();
    // Clearing "no logo" shows the thumbnail before a picture is picked. This is the case in which
    // a control that is already visible has to be repainted.
    Click(Control::Check9);
    ASSERT_TRUE(WaitUntil([&] { return Seen(Control::Image4); }));
    HWND thumbnail = Control(Control::Image4);
    // The order matters: green is picked while red is on show, so a thumbnail that keeps its first
    // picture fails in the second round.
    for (const auto& [file, colour] :
         {std::pair{red, RGB(0xFF, 0, 0)}, std::pair{green, RGB(0, 0xFF, 0)}}) {
        Click(Control::Label17);
        PickInTheFileDialog(file);
        EXPECT_TRUE(WaitUntil([&] { return SeenColourAt(thumbnail) == colour; }))
            << file << " is not shown; the thumbnail shows 0x" << std::hex
            << SeenColourAt(thumbnail);
    }
    CloseWizard();
}

// The screen's colours on a grid over an area, one point every 12 pixels.
struct ScreenGrid {
    // Screen coordinates; the colour at an index of `colours` belongs to the point at the same
    // index.
    std::vector<POINT> points;
    std::vector<COLORREF> colours;
};

ScreenGrid GridOver(const RECT& area) {
    ScreenGrid grid;
    HDC screen = GetDC(nullptr);
    // Starts half a step inside the edge. An area 100 pixels wide gives columns at 6, 18 and so on
    // up to 90, which makes 8.
    for (LONG y = area.top + 6; y < area.bottom; y += 12)
        for (LONG x = area.left + 6; x < area.right; x += 12) {
            grid.points.push_back({x, y});
            grid.colours.push_back(GetPixel(screen, x, y));
        }
    ReleaseDC(nullptr, screen);
    return grid;
}

// How many points of `before` inside `area` and outside `skip` show another colour now.
int ChangedPoints(const ScreenGrid& before, const RECT& area, const std::vector<RECT>& skip) {
    // Reads the same places of the screen again, so the result means something only if the wizard
    // has not moved since the grid was taken.
    HDC screen = GetDC(nullptr);
    int changed = 0;
    for (std::size_t i = 0; i < before.points.size(); ++i) {
        const POINT p = before.points[i];
        // PtInRect counts the left and top edge as inside and the right and bottom edge as
        // outside. A point in one of the skipped rectangles is enough to leave it out.
        if (!PtInRect(&area, p) ||
            std::any_of(skip.begin(), skip.end(), [&](const RECT& r) { return PtInRect(&r, p); }))
            continue;
        if (GetPixel(screen, p.x, p.y) != before.colours[i]) ++changed;
    }
    ReleaseDC(nullptr, screen);
    return changed;
}

// Each of the three channels has to be within the tolerance by itself. With 0x2E, which is 46, and
// a tolerance of 6, red values from 40 to 52 pass; a tolerance of 0 asks for the exact colour.
bool Near(COLORREF seen, COLORREF wanted, int tolerance) {
    return std::abs(GetRValue(seen) - GetRValue(wanted)) <= tolerance &&
           std::abs(GetGValue(seen) - GetGValue(wanted)) <= tolerance &&
           std::abs(GetBValue(seen) - GetBValue(wanted)) <= tolerance;
}

struct ShownLogoCase {
    const char* name;
    const char* fileName;
    // A function, so the bytes are made when the test runs and not when the cases are listed. A
    // file that can't be read is then reported within the test that needs it.
    std::function<Bytes()> file;
    COLORREF colour;
    int tolerance;  // JPEG and the thumbnail's stretching may move a colour a little
};

class ShownLogoTest : public LogoPageTest, public ::testing::WithParamInterface<ShownLogoCase> {};

Bytes TestDataFile(const char* name) {
    std::string path = std::string(QM_TEST_DATA) + "/" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    Bytes content;
    // EXPECT and not ASSERT, since the function returns a value. A failed read is recorded and the
    // test goes on with whatever `content` holds.
    EXPECT_TRUE(ReadWholeFile(path, content)) << path;
    return content;
}

// Once the dialog has gone, the wizard shows the picked picture and repaints where the
// dialog stood: nothing of the dialog's image stays on the screen.
TEST_P(ShownLogoTest, TheWizardShowsThePictureWhereTheDialogStood) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    const std::string logo = kDefaultProjectFolder + std::string("\\") + GetParam().fileName;
    ASSERT_TRUE(CreateNewFile(logo, GetParam().file()));
    StartWizard();
    GoToTheLogoPage();
    Click(Control::Check9);
    // Both have to be in place before the screen is recorded, or a late change of the page would
    // count as a remnant of the dialog.
    ASSERT_TRUE(WaitUntil([&] { return Seen(Control::Image4) && Enabled(Control::Check10); }));
    RECT wizard{}, thumbnail{}, chooseLabel{};
    GetWindowRect(window_, &wizard);
    GetWindowRect(Control(Control::Image4), &thumbnail);
    GetWindowRect(Control(Control::Label17), &chooseLabel);
    // The picture of the undisturbed wizard, taken before the dialog opens over it.
    const ScreenGrid before = GridOver(wizard);

    Click(Control::Label17);
    RECT dialog{};
    PickInTheFileDialog(logo, &dialog);
    HWND image = Control(Control::Image4);
    EXPECT_TRUE(WaitUntil([&] { return Near(SeenColourAt(image), GetParam().colour, GetParam().tolerance); }))
        << "the picture is not shown; the thumbnail shows 0x" << std::hex << SeenColourAt(image);
    RECT covered{};
    // Without an overlap there would be no points to compare, and the check below would pass
    // without testing anything.
    ASSERT_TRUE(IntersectRect(&covered, &dialog, &wizard)) << "the dialog stood off the wizard";
    // The label that opened the dialog may show its focus now.
    EXPECT_TRUE(WaitUntil([&] { return ChangedPoints(before, covered, {thumbnail, chooseLabel}) == 0; }))
        << ChangedPoints(before, covered, {thumbnail, chooseLabel})
        << " points where the dialog stood still differ from the wizard";
    CloseWizard();
}

// A flat BMP has to come out exactly, hence the tolerance of 0. The JPEG goes through lossy
// compression and gets 6 per channel.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ShownLogoTest,
    ::testing::Values(
        ShownLogoCase{"SmallBmp", "red.bmp", [] { return OneColourBmp(testing::kRed); }, RGB(0xFF, 0, 0), 0},
        ShownLogoCase{"FullHdJpeg", "green.jpg", [] { return TestDataFile("logo_large_flat.jpeg"); },
                      RGB(0x2E, 0x8B, 0x57), 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct TipSearch {
    // The process is what the search is given, the text is what it brings back.
    DWORD process;
    std::wstring text;
};

// Called by EnumWindows for one top-level window after another. TRUE goes on to the next; FALSE
// ends the search at the first visible tooltip of the wanted process, whose text is then in the
// search record.
BOOL CALLBACK NoteShownTip(HWND window, LPARAM found) {
    auto& search = *reinterpret_cast<TipSearch*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t windowClass[64] = {};
    GetClassNameW(window, windowClass, 64);
    // The process is compared because other programs may show tips at the same time, and the
    // visibility because a tooltip window can exist long before it is shown.
    if (process != search.process || !IsWindowVisible(window) ||
        std::wstring(windowClass) != TOOLTIPS_CLASSW)
        return TRUE;
    search.text = TextOf(window);
    return FALSE;
}

// The text of the tooltip a program shows at the moment; empty when it shows none.
std::wstring ShownTip(DWORD processId) {
    TipSearch search{processId, {}};
    // The return value is of no use here, as it is also false when the callback stops at a match.
    // Whether a tip was found shows in the text.
    EnumWindows(&NoteShownTip, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

struct Tip {
    wizard::Control control;
    const wchar_t* text;
};

class TooltipTest : public WizardWindowTest {
protected:
    // Rests the pointer on a control and waits for its tip; then takes it away again.
    std::wstring TipOf(HWND control) {
        // The middle of the control in screen coordinates, which is where the pointer is to rest.
        RECT box{};
        GetWindowRect(control, &box);
        { testing::Xdotool move("mousemove " + std::to_string((box.left + box.right) / 2) + " " +
                                std::to_string((box.top + box.bottom) / 2)); }
        std::wstring tip;
        // Gives up after 5 seconds with an empty text, so a tip that does not appear fails the
        // caller's comparison and doesn't hang the test.
        WaitUntil([&] { return !(tip = ShownTip(wizard_.id())).empty(); }, 5000);
        { testing::Xdotool away("mousemove 1023 767"); }
        // Waits for the old tip to vanish. Otherwise the next call could read it and take it for
        // the tip of another control.
        WaitUntil([&] { return ShownTip(wizard_.id()).empty(); }, 5000);
        return tip;
    }
};

// Each tip on the page where its control can be used (back and forw are disabled on
// step 1), in the order of the steps.
TEST_F(TooltipTest, EveryTipAppearsWhenThePointerRestsOnItsControl) {
    DefaultProject project({"RPG_RT.exe", "RPG_RT.ini"});
    StartWizard();
    Click(Control::browse);
    HWND chooser = WaitForChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(TipOf(GetDlgItem(chooser, kDir1Id)), L"Wählen sie ihren Project-Ordner");
    // OK on the folder the chooser opened at accepts the default project, so forw is enabled and
    // its tip can be tested on step 1.
    Click(GetDlgItem(chooser, kCommand1Id));
    ASSERT_TRUE(WaitUntil([&] { return Enabled(Control::forw); }));

    // One row for each page in the order of the walk. Frame3 has no tips to test but needs its
    // row, because the loop goes forward one page per row. The tip of `path` is the chosen folder
    // itself.
    const std::pair<wizard::Control, std::vector<Tip>> pages[] = {
        {Control::Frame1,
         {{Control::Label1, L"Quillmark: idea, codice e immagini del team Quillmark"},
          {Control::browse, L"Selezione del Progetto "},
          {Control::path, L"C:\\Programme\\ASCII\\RPG2000\\Project"},
          {Control::exit, L"Programm beenden"},
          {Control::forw, L"Schritt weiter"}}},
        {Control::Frame2, {{Control::back, L"Schritt zurück"}}},
        {Control::Frame3, {}},
        {Control::Frame4,
         {{Control::Option8, L"Logos erscheinen im Ladescreen nach dem man Escape drückt"}}},
    };
    for (const auto& [page, tips] : pages) {
        // Frame1 is on show from the start, so the first row needs no click. Each later row is one
        // step forward.
        if (page != Control::Frame1) Click(Control::forw);
        ASSERT_TRUE(ShowsPage(page)) << NameOf(page);
        for (const Tip& tip : tips)
            EXPECT_EQ(TipOf(Control(tip.control)), tip.text) << NameOf(tip.control);
    }
    CloseWizard();
}

}  // namespace
}  // namespace qm::wizard
