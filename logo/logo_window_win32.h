// The start logo in a frameless window that is not in the task bar, with a single-line
// frame when asked. The Launcher shows it, and so does the wizard's preview of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "logo/logo_layout.h"
#include "logo/picture.h"
#include "platform/os/files.h"
#include "platform/window_toolkit/ui_win32.h"
#include "platform/window_toolkit/window_win32.h"
#include "platform/os/windows.h"

namespace qm {

struct LogoWindowStyle {
    // The system colour where the picture is transparent or absent.
    int pictureBackground = COLOR_INFOBK;
    // Messages the window does not handle itself (activation, timers) go here too.
    std::function<void(UINT message, WPARAM w)> events;
    // The wizard's preview keeps the wizard running while it stands; the Launcher's
    // logo does not.
    bool keepsProgramRunning = false;
    // Shown as the active window, or over the others without taking the keyboard.
    bool activates = true;
};

class LogoWindow : public ui::Window {
public:
    explicit LogoWindow(LogoWindowStyle style = {}) : style_(std::move(style)) {}

    // Centred on the game's monitor at the picture's size, or scaled down to fit its work
    // area. Without a picture the empty picture area keeps its design size. False when
    // the window could not be made; `failure` then says why.
    bool Show(const Picture* image, bool framed, FileError* failure = nullptr);
    // The same in two halves: the window made, hidden, then shown with pixels already in
    // the drawn form. The first window of a process takes tens of milliseconds to make,
    // in which the Launcher unpacks its logo on another thread.
    bool Create(FileError* failure = nullptr);
    void ShowScreenPicture(std::optional<ScreenPicture> image, bool framed);
    COLORREF PictureBackground() const { return GetSysColor(style_.pictureBackground); }
    // Destroys the window and frees its copy of the pixels.
    void Close();

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    void Paint();

    LogoWindowStyle style_;
    ui::Scale scale_;
    std::optional<ScreenPicture> image_;
    LogoPlacement placement_;
    bool framed_ = false;
};

}  // namespace qm
