#include "wizard/logo_preview_win32.h"

#include "platform/os/process_win32.h"
#include "platform/window_toolkit/window_win32.h"

namespace qm {
namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kShownMilliseconds = 500;
// After the game has started, the logo stands until the game's window shows, so the
// desktop never shows between them; a game that ends first ends the wait too.
constexpr UINT_PTR kGameWindowPollTimer = 2;
constexpr UINT kGameWindowPollMilliseconds = 10;

}  // namespace

void LogoPreview::Open() {
    if (window_ && window_->window()) {
        SetForegroundWindow(window_->window());
        return;
    }
    Picture picture;
    if (!LoadPictureFile(wizard_.LogoPath(), picture)) {
        boxes_.Show("Bild existiert nicht mehr.", " Fehler:", MessageIcon::Critical,
                    MessageButtons::Ok);
        return;
    }
    picture_ = std::move(picture);
    window_ = std::make_unique<LogoWindow>(LogoWindowStyle{
        .pictureBackground = COLOR_WINDOW,
        .events = [this](UINT message, WPARAM w) { OnEvent(message, w); },
        .keepsProgramRunning = true});
    FileError failure;
    if (!window_->Show(&picture_, wizard_.LogoFramed(), &failure))
        ui::TellWindowFailed(boxes_, failure);
}

void LogoPreview::OnEvent(UINT message, WPARAM w) {
    switch (message) {
        case WM_ACTIVATE:
            // Half a second from the moment the window becomes the active one, until the
            // game has been started.
            if (LOWORD(w) != WA_INACTIVE && !game_.valid())
                SetTimer(window_->window(), kTimer1, kShownMilliseconds, nullptr);
            break;
        case WM_TIMER:
            if (w == kTimer1) StartGame();
            if (w == kGameWindowPollTimer && GameShowsOrHasEnded()) CloseLogo();
            break;
    }
}

bool LogoPreview::GameShowsOrHasEnded() const {
    return WaitForSingleObject(game_.get(), 0) != WAIT_TIMEOUT ||
           VisibleWindowOf(GetProcessId(game_.get())) != nullptr;
}

void LogoPreview::CloseLogo() {
    KillTimer(window_->window(), kGameWindowPollTimer);
    game_.reset();
    window_->Close();
}

void LogoPreview::StartGame() {
    KillTimer(window_->window(), kTimer1);
    FileError failure;
    if (StartProgram(wizard_.TargetRuntimePath(), game_, &failure) &&
        SetTimer(window_->window(), kGameWindowPollTimer, kGameWindowPollMilliseconds, nullptr))
        return;
    if (!game_.valid())
        boxes_.Show("Das Spiel konnte nicht gestartet werden:\r\n" + wizard_.TargetRuntimePath() +
                        "\r\n" + failure.description,
                    " Fehler", MessageIcon::Critical, MessageButtons::Ok);
    LetPendingEventsRun();
    CloseLogo();
}

}  // namespace qm
