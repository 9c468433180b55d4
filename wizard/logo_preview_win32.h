// "[ Start Game ]": the chosen logo as the player will see it, then the game, directly.
#pragma once

#include <memory>

#include "logo/logo_window_win32.h"
#include "logo/picture.h"
#include "platform/os/handle_win32.h"
#include "platform/os/message_box.h"
#include "wizard/wizard_model.h"

namespace qm {

class LogoPreview {
public:
    LogoPreview(const wizard::WizardModel& wizard, MessageBoxes& boxes)
        : wizard_(wizard), boxes_(boxes) {}

    // Shows the preview, or brings it forward when it is open.
    void Open();

private:
    void OnEvent(UINT message, WPARAM w);
    void StartGame();
    bool GameShowsOrHasEnded() const;
    void CloseLogo();

    const wizard::WizardModel& wizard_;
    MessageBoxes& boxes_;
    Picture picture_;
    std::unique_ptr<LogoWindow> window_;
    UniqueHandle game_;  // while the logo waits for the game's window
};

}  // namespace qm
