// The Launcher's only window: frameless, not in the task bar, showing the start logo on
// the tooltip-background colour, with a single-line frame when the block asks for one.
#pragma once

#include <cstdint>
#include <vector>

#include "logo/picture.h"
#include "platform/ui_win32.h"
#include "platform/windows.h"

namespace qm::launcher {

class LogoWindow {
public:
    LogoWindow() = default;
    ~LogoWindow();
    LogoWindow(const LogoWindow&) = delete;
    LogoWindow& operator=(const LogoWindow&) = delete;

    // Placed centred by the design size, then sized to the picture from that corner.
    // Without a picture the empty picture area keeps its design size.
    bool Show(const Picture* image, bool framed);
    void Close();

    // The messages of the window, given over by ui::AttachHandler.
    HWND window() const { return window_; }
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    void Paint();

    ui::Scale scale_;
    HWND window_ = nullptr;
    const Picture* image_ = nullptr;
    std::vector<std::uint8_t> pixels_;  // the picture over the background, BGRX
    bool framed_ = false;
};

}  // namespace qm::launcher
