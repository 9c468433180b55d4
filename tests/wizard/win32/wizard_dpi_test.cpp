// The wizard and its chooser when they come onto a monitor of another DPI: every control
// takes its designed place at that DPI, and going back gives exactly the layout the
// window was made with. Wine tells no window of a DPI change, so the test does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/job_process_win32.h"
#include "tests/support/window_driver_win32.h"
#include "tests/support/wizard_built_win32.h"
#include "wizard/control_ids.h"

namespace qm::wizard {
namespace {

using testing::Descendant;
using testing::JobProcess;
using testing::WaitForShownWindow;
using testing::WaitUntil;

// The client area of the wizard and of the chooser, in 1/1440 inch.
constexpr SIZE kWizardClient{7935, 5100};
constexpr SIZE kChooserClient{4065, 3390};

int Px(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Where a child stands in its parent's client area, and the box of its window region
// (empty without one).
struct Placed {
    RECT place{};
    RECT region{};
    bool operator==(const Placed& other) const {
        return EqualRect(&place, &other.place) && EqualRect(&region, &other.region);
    }
};

RECT PlaceInParent(HWND child) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

RECT RegionBox(HWND child) {
    RECT box{};
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(child, region) != ERROR) GetRgnBox(region, &box);
    DeleteObject(region);
    return box;
}

BOOL CALLBACK RecordChild(HWND child, LPARAM layout) {
    (*reinterpret_cast<std::map<HWND, Placed>*>(layout))[child] = {PlaceInParent(child),
                                                                    RegionBox(child)};
    return TRUE;
}

std::map<HWND, Placed> LayoutOf(HWND window) {
    std::map<HWND, Placed> layout;
    EnumChildWindows(window, &RecordChild, reinterpret_cast<LPARAM>(&layout));
    return layout;
}

// The controls whose place differs, by id, for a failure message.
std::string Moved(const std::map<HWND, Placed>& before, const std::map<HWND, Placed>& after) {
    std::string moved;
    for (const auto& [child, placed] : before) {
        const auto now = after.find(child);
        if (now == after.end() || !(now->second == placed))
            moved += std::to_string(GetDlgCtrlID(child)) + " ";
    }
    return moved;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The message Windows sends a window that has come onto a monitor of `dpi`; without a
// suggested rectangle the window keeps its corner.
bool MoveToDpi(HWND window, SIZE clientTwips, int dpi) {
    PostMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
    const bool resized = WaitUntil([&] {
        const SIZE size = ClientSize(window);
        return size.cx == Px(clientTwips.cx, dpi) && size.cy == Px(clientTwips.cy, dpi);
    }, 5000);
    // The window is resized first; a message sent now is handled once it has placed its
    // controls too.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    return resized;
}

void ExpectAt(HWND control, int left, int top, int width, int height, int dpi) {
    const RECT place = PlaceInParent(control);
    EXPECT_EQ(place.left, Px(left, dpi)) << GetDlgCtrlID(control);
    EXPECT_EQ(place.top, Px(top, dpi)) << GetDlgCtrlID(control);
    // A caption wider than its box widens the box.
    EXPECT_GE(place.right - place.left, Px(width, dpi)) << GetDlgCtrlID(control);
    EXPECT_EQ(place.bottom - place.top, Px(height, dpi)) << GetDlgCtrlID(control);
}

class WizardDpiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wizard_.Start(testing::WindowsPath(QM_WIZARD_EXE)));
        window_ = WaitForShownWindow(kWizardWindowClass);
        ASSERT_TRUE(window_) << "the wizard window did not appear";
        ASSERT_TRUE(testing::WaitForWholeWizard(window_)) << "the later pages were not built";
    }
    void TearDown() override {
        // The program runs until both windows are closed.
        if (HWND chooser = FindWindowW(kChooserWindowClass, nullptr))
            PostMessageW(chooser, WM_CLOSE, 0, 0);
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wizard_.WaitForExit(10000)) << "the wizard did not end";
    }
    HWND Control(wizard::Control control) const {
        return Descendant(window_, ControlId(control));
    }

    JobProcess wizard_;
    HWND window_ = nullptr;
    const int dpi_ = ScreenDpi();
};

// The wizard asks Windows for the DPI of each monitor, so that Windows does not stretch it.
TEST_F(WizardDpiTest, IsAwareOfEachMonitorsDpi) {
    using Context = void*;  // DPI_AWARENESS_CONTEXT, which Windows 7's headers lack
    using WindowContextCall = Context(WINAPI*)(HWND);
    using AwarenessCall = int(WINAPI*)(Context);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto contextOf = reinterpret_cast<WindowContextCall>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessCall>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(contextOf && awarenessOf);
    constexpr int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awarenessOf(contextOf(window_)), kPerMonitorAware);
}

TEST_F(WizardDpiTest, TheWizardLaysItselfOutAtTheNewDpiAndBackAsItWasMade) {
    const std::map<HWND, Placed> made = LayoutOf(window_);
    // Half as large again: the window still fits on the test's screen.
    const int larger = dpi_ * 3 / 2;
    ASSERT_TRUE(MoveToDpi(window_, kWizardClient, larger)) << "the client area kept its size";
    ExpectAt(Control(Control::forw), 5280, 4680, 1215, 300, larger);
    ExpectAt(Control(Control::Frame10), 120, 120, 7695, 4455, larger);
    ExpectAt(Control(Control::Check1), 4440, 480, 3015, 255, larger);  // on a panel on a page
    ExpectAt(Control(Control::Option3), 1680, 720, 1935, 495, larger);  // in a framed box
    // Image5 reaches below its frame, Frame12, and is cut back to the frame's inside.
    const RECT region = RegionBox(Control(Control::Image5));
    EXPECT_EQ(region.bottom, Px(2295, larger) - 2 - Px(120, larger));

    ASSERT_TRUE(MoveToDpi(window_, kWizardClient, dpi_));
    EXPECT_EQ(LayoutOf(window_), made) << "moved: " << Moved(made, LayoutOf(window_));
}

TEST_F(WizardDpiTest, TheChooserLaysItselfOutAtTheNewDpiAndBackAsItWasMade) {
    testing::Click(Control(Control::browse));
    const HWND chooser = WaitForShownWindow(kChooserWindowClass);
    ASSERT_TRUE(chooser) << "the chooser did not open";
    const HWND folders = GetDlgItem(chooser, kDir1Id);
    const std::map<HWND, Placed> made = LayoutOf(chooser);
    const LRESULT lineHeight = SendMessageW(folders, LB_GETITEMHEIGHT, 0, 0);

    // Half as large again: the window still fits on the test's screen.
    const int larger = dpi_ * 3 / 2;
    ASSERT_TRUE(MoveToDpi(chooser, kChooserClient, larger)) << "the client area kept its size";
    ExpectAt(GetDlgItem(chooser, kCommand1Id), 1440, 3000, 1215, 300, larger);
    ExpectAt(folders, 90, 360, 3855, 2565, larger);
    // The lines of the folder list grow with the font.
    EXPECT_GE(SendMessageW(folders, LB_GETITEMHEIGHT, 0, 0), lineHeight * 3 / 2 - 2);

    ASSERT_TRUE(MoveToDpi(chooser, kChooserClient, dpi_));
    EXPECT_EQ(LayoutOf(chooser), made) << "moved: " << Moved(made, LayoutOf(chooser));
    EXPECT_EQ(SendMessageW(folders, LB_GETITEMHEIGHT, 0, 0), lineHeight);
}

}  // namespace
}  // namespace qm::wizard
