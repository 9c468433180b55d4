// The window base under Wine: bound from the first message, the handle gone with the
// window, refusals told, and the program's end when its last window has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window_toolkit/window_win32.h"
#include "tests/support/scripted_message_boxes.h"

namespace qm::ui {
namespace {

// Creates real windows through Probe, which logs each message it handles, then checks that log,
// the stored handle and the thread's message queue. ProbeSpec supplies the window description, Saw
// searches the log and QuitPosted looks for a pending WM_QUIT. Tests run in one process share that
// queue, so a test that closes its last keeping window also takes the quit off; a leftover would
// fail a later test that expects none.
constexpr wchar_t kProbeClass[] = L"QuillmarkProbe";

// Records every message that reaches it; refuses its creation at one message if told to.
class Probe : public Window {
public:
    // Keeps a reference to the caller's vector, so that vector must outlive the probe. The default
    // 0 equals WM_NULL, which creation does not send, so nothing is refused.
    explicit Probe(std::vector<UINT>& seen, UINT refuseAt = 0) : seen_(seen), refuseAt_(refuseAt) {}
    using Window::CreateFromSpec;
    using Window::CreateOrTell;

    HWND windowDuringCreate = nullptr;

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override {
        seen_.push_back(message);
        if (message == WM_CREATE) windowDuringCreate = this->window();
        // The two refusals differ: WM_NCCREATE stops creation with FALSE, while WM_CREATE needs
        // -1, since 0 there means carry on.
        if (message == refuseAt_) return message == WM_NCCREATE ? FALSE : -1;
        return DefWindowProcW(window, message, w, l);
    }

    std::vector<UINT>& seen_;
    UINT refuseAt_;
};

WindowSpec ProbeSpec(bool keepsProgramRunning = true) {
    return {.windowClass = kProbeClass,
            .caption = L"probe",
            .style = WS_POPUP,
            .width = 50,
            .height = 50,
            .keepsProgramRunning = keepsProgramRunning};
}

// Removes the quit it finds, so a second call returns false until another is posted.
bool QuitPosted() {
    MSG message{};
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

bool Saw(const std::vector<UINT>& seen, UINT message) {
    return std::find(seen.begin(), seen.end(), message) != seen.end();
}

TEST(WindowTest, MessagesOfTheCreationReachTheObject) {
    std::vector<UINT> seen;
    Probe probe(seen);
    ASSERT_TRUE(probe.CreateFromSpec(ProbeSpec()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_TRUE(Saw(seen, WM_CREATE));
    EXPECT_EQ(probe.windowDuringCreate, probe.window());
    DestroyWindow(probe.window());
    EXPECT_TRUE(QuitPosted());
}

TEST(WindowTest, TheHandleGoesWithTheWindow) {
    std::vector<UINT> seen;
    Probe probe(seen);
    ASSERT_TRUE(probe.CreateFromSpec(ProbeSpec()));
    // Copied first, because window() is null once the window is destroyed.
    const HWND window = probe.window();
    DestroyWindow(window);
    EXPECT_EQ(probe.window(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_TRUE(QuitPosted());
}

TEST(WindowTest, AnObjectGoingDestroysItsWindowWithoutHearingItsLastMessages) {
    std::vector<UINT> seen;
    HWND window = nullptr;
    {
        // The inner scope ends the probe while the log still lives, so the log can be searched
        // afterwards.
        Probe probe(seen);
        ASSERT_TRUE(probe.CreateFromSpec(ProbeSpec()));
        window = probe.window();
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(Saw(seen, WM_DESTROY));
    EXPECT_TRUE(QuitPosted());
}

struct RefusalCase {
    std::string name;
    UINT refuseAt;      // 0: the window itself is made, but its parent does not exist
};

class WindowRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WindowRefusalTest, IsToldAndCountsForNothing) {
    std::vector<UINT> seen;
    Probe probe(seen, GetParam().refuseAt);
    WindowSpec spec = ProbeSpec();
    // With refuseAt 0 the probe refuses nothing; the bad parent handle makes creation fail
    // instead.
    if (!GetParam().refuseAt) spec.parent = reinterpret_cast<HWND>(0x7FFF0000);
    testing::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(probe.CreateOrTell(spec, boxes));
    EXPECT_EQ(probe.window(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(boxes.shown[0].text.rfind("Das Fenster konnte nicht geöffnet werden:\r\n", 0), 0u)
        << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].title, " Fehler");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    // Nothing was counted, so nothing ends the program.
    EXPECT_FALSE(QuitPosted());
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, WindowRefusalTest,
                         ::testing::Values(RefusalCase{"AtNcCreate", WM_NCCREATE},
                                           RefusalCase{"AtCreate", WM_CREATE},
                                           RefusalCase{"NoSuchParent", 0}),
                         [](const auto& info) { return info.param.name; });

// Two windows keep the program and one does not: closing second leaves one keeper, closing timers
// still leaves one, and closing first leaves none, which posts the quit.
TEST(WindowTest, TheProgramEndsWhenItsLastKeepingWindowHasClosed) {
    std::vector<UINT> seen;
    Probe first(seen);
    Probe second(seen);
    Probe timers(seen);
    ASSERT_TRUE(first.CreateFromSpec(ProbeSpec()));
    ASSERT_TRUE(second.CreateFromSpec(ProbeSpec()));
    ASSERT_TRUE(timers.CreateFromSpec(ProbeSpec(false)));

    DestroyWindow(second.window());
    EXPECT_FALSE(QuitPosted()) << "one window still keeps the program";
    DestroyWindow(timers.window());
    EXPECT_FALSE(QuitPosted()) << "a window that does not keep the program ends nothing";
    DestroyWindow(first.window());
    EXPECT_TRUE(QuitPosted());
}

}  // namespace
}  // namespace qm::ui
