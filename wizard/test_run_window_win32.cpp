#include "wizard/test_run_window_win32.h"

#include "platform/os/process_win32.h"
#include "platform/os/text_win32.h"

namespace qm::wizard {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmarkTestRun";
constexpr UINT_PTR kTimer3 = 3;
constexpr UINT kStartDelayMilliseconds = 599;
constexpr int kWidth = 3765;
// The designed outer height, 465, leaves no room for the status line once a caption is
// drawn; the client area is sized to hold the line with its margins instead.
constexpr int kClientHeight = 120 + 255 + 120;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr std::size_t kTitleCharactersShown = 20;

}  // namespace

TestRunWindow::TestRunWindow(const WizardModel& wizard, MessageBoxes& boxes, HWND owner)
    : wizard_(wizard),
      boxes_(boxes),
      owner_(owner),
      host_([this] { return translator::MouseSettings{wizard_.mouseFlags(), power_}; },
            /*programDrawsAtTheMonitorsDpi=*/true) {}

void TestRunWindow::Show() {
    if (!window() && !Load()) return;
    ShowWindow(window(), SW_SHOW);
}

bool TestRunWindow::Load() {
    RECT frame{0, 0, 0, scale_.px(kClientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_TOOLWINDOW);
    if (!CreateOrTell({.windowClass = kWindowClass,
                       .caption = L" Loading...",
                       .style = kStyle,
                       .exStyle = WS_EX_TOOLWINDOW,
                       .width = scale_.px(kWidth),
                       .height = frame.bottom - frame.top,
                       .parent = owner_},
                      boxes_))
        return false;
    closedByUser_ = false;
    label_ = ui::CreateChild({.parent = window(), .windowClass = L"STATIC", .style = SS_CENTER |
                                  SS_NOPREFIX, .place = {120, 120, 3495, 255}},
                             scale_);
    // A third of the way across and down the screen; the size stays.
    SetWindowPos(window(), nullptr, GetSystemMetrics(SM_CXSCREEN) / 3,
                 GetSystemMetrics(SM_CYSCREEN) / 3, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::wstring title = WidenAnsi(wizard_.GameTitle());
    ui::SetText(label_, title.substr(0, kTitleCharactersShown) + L" wird gestartet");
    power_ = wizard_.Power();
    SetTimer(window(), kTimer3, kStartDelayMilliseconds, nullptr);
    return true;
}

void TestRunWindow::Main() {
    UniqueHandle game;
    FileError failure;
    if (!StartProgram(wizard_.TargetRuntimePath(), game, &failure)) {
        host_.Stop();
        boxes_.Show("Das Spiel konnte nicht gestartet werden:\r\n" + wizard_.TargetRuntimePath() +
                        "\r\n" + failure.description,
                    " Fehler", MessageIcon::Critical, MessageButtons::Ok);
    } else {
        host_.FollowGame(GetProcessId(game.get()));
        WaitForProcessWhileDispatching(game.get(), [this] { return closedByUser_ || !window(); });
        host_.Stop();
        if (window()) ui::SetText(label_, WidenAnsi(wizard_.GameTitle()) + L"wurde beendet");
    }
    if (window()) DestroyWindow(window());
}

LRESULT TestRunWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_TIMER:
            if (w == kTimer3) {
                // Off first: one showing starts the game once.
                KillTimer(window, kTimer3);
                host_.Start();
                Main();
            }
            return 0;
        case WM_CLOSE:
            // During a run the wait ends and the run cleans up after itself.
            closedByUser_ = true;
            if (!host_.running()) DestroyWindow(window);
            return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace qm::wizard
