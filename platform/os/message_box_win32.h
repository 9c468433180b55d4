#pragma once

#include <functional>

#include "platform/os/message_box.h"
#include "platform/os/windows.h"

namespace qm {

// Real MessageBoxW boxes, owned by a window so they stay above it in the z-order.
class Win32MessageBoxes : public MessageBoxes {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    MessageAnswer Show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override;

private:
    HWND owner_ = nullptr;
};

// Boxes that first bring their owner up to date, so that what stands behind a box is the
// state the box speaks of.
class CurrentWindowBoxes : public Win32MessageBoxes {
public:
    explicit CurrentWindowBoxes(std::function<void()> update) : update_(std::move(update)) {}
    MessageAnswer Show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override {
        update_();
        return Win32MessageBoxes::Show(text, title, icon, buttons);
    }

private:
    std::function<void()> update_;
};

}  // namespace qm
