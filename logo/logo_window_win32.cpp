#include "logo/logo_window_win32.h"

#include "logo/logo_layout.h"
#include "logo/picture_drawing_win32.h"
#include "platform/window_toolkit/dpi_win32.h"
#include "platform/window_toolkit/gdi_win32.h"

namespace qm {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmarkLauncher";

}  // namespace

// The game's window opens where a new process's first window goes, on the primary
// monitor: the game is started without a monitor of its own in its start-up information.
PixelRect GameMonitorWorkArea() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& work = info.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

bool LogoWindow::Show(const Picture* image, bool framed, FileError* failure) {
    if (!Create(failure)) return false;
    std::optional<ScreenPicture> shown;
    if (image)
        shown = ScreenPicture{image->width, image->height,
                              ComposeOverBackground(*image, PictureBackground())};
    ShowScreenPicture(std::move(shown), framed);
    return true;
}

bool LogoWindow::Create(FileError* failure) {
    return CreateFromSpec({.windowClass = kWindowClass,
                           .style = WS_POPUP,
                           .exStyle = WS_EX_TOOLWINDOW,
                           .keepsProgramRunning = style_.keepsProgramRunning},
                          failure);
}

void LogoWindow::ShowScreenPicture(std::optional<ScreenPicture> image, bool framed) {
    // The window's own DPI: a program that makes it in the monitor's pixels gets it drawn
    // sharp, one picture pixel to a screen pixel, as the wizard's preview draws it.
    scale_ = ui::Scale(ui::WindowDpi(window()));
    image_ = std::move(image);
    framed_ = framed;
    const TwipsSize area = kPictureAreaDesignSize;
    const int border = framed ? scale_.px(kFrameAllowance) : 0;
    placement_ = PlaceLogoWindow(image_ ? image_->width : scale_.px(area.width),
                                 image_ ? image_->height : scale_.px(area.height), border,
                                 GameMonitorWorkArea());
    const PixelRect& place = placement_.window;
    SetWindowPos(window(), nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window(), style_.activates ? SW_SHOW : SW_SHOWNA);
    UpdateWindow(window());
}

void LogoWindow::Close() {
    if (window()) DestroyWindow(window());
    image_.reset();  // gives the pixels' memory back
}

LRESULT LogoWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_ERASEBKGND: {
            // The picture area's background, where the picture is transparent or absent.
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(w), &client, GetSysColorBrush(style_.pictureBackground));
            return 1;
        }
        case WM_PAINT:
            Paint();
            return 0;
    }
    if (style_.events) style_.events(message, w);
    return DefWindowProcW(window, message, w, l);
}

// The picture area sits at the top-left corner, inside its one-pixel frame when it has one.
void LogoWindow::Paint() {
    ui::PaintDc paint(window());
    const HDC dc = paint.get();
    const int border = framed_ ? 1 : 0;
    const int width = placement_.pictureWidth;
    const int height = placement_.pictureHeight;
    if (framed_) {
        const RECT frame{0, 0, width + 2, height + 2};
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (image_) {
        const RECT target{border, border, border + width, border + height};
        DrawScreenPicture(dc, target, *image_);
    }
}

}  // namespace qm
