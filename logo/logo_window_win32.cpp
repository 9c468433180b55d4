#include "logo/logo_window_win32.h"

#include "logo/logo_layout.h"
#include "logo/picture_drawing_win32.h"
#include "platform/window_toolkit/dpi_win32.h"
#include "platform/window_toolkit/gdi_win32.h"

namespace qm {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillmarkLauncher";

}  // namespace

bool LogoWindow::Show(const Picture* image, bool framed, FileError* failure) {
    if (!CreateFromSpec({.windowClass = kWindowClass,
                         .style = WS_POPUP,
                         .exStyle = WS_EX_TOOLWINDOW,
                         .keepsProgramRunning = style_.keepsProgramRunning},
                        failure))
        return false;
    // The window's own DPI: a program that makes it in the monitor's pixels gets it drawn
    // sharp, one picture pixel to a screen pixel, as the wizard's preview draws it.
    scale_ = ui::Scale(ui::WindowDpi(window()));
    image_ = image;
    framed_ = framed;
    if (image) pixels_ = ComposeOverBackground(*image, GetSysColor(style_.pictureBackground));
    if (!style_.sizeBeforeShowing) {
        SetWindowPos(window(), nullptr, 0, 0, scale_.px(kLogoWindowDesignSize.width),
                     scale_.px(kLogoWindowDesignSize.height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ui::CentreOnScreen(window());
    }
    const TwipsSize size = LogoWindowSize(PictureAreaSize(image, scale_.dpi()), framed);
    SetWindowPos(window(), nullptr, 0, 0, scale_.px(size.width), scale_.px(size.height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (style_.sizeBeforeShowing) ui::CentreOnScreen(window());
    ShowWindow(window(), style_.activates ? SW_SHOW : SW_SHOWNA);
    UpdateWindow(window());
    return true;
}

void LogoWindow::Close() {
    if (window()) DestroyWindow(window());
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
    const TwipsSize area = PictureAreaSize(image_, scale_.dpi());
    const int border = framed_ ? 1 : 0;
    if (framed_) {
        const RECT frame{0, 0, scale_.px(area.width) + 2, scale_.px(area.height) + 2};
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (image_) {
        const RECT target{border, border, border + image_->width, border + image_->height};
        DrawPicturePixels(dc, target, *image_, pixels_);
    }
}

}  // namespace qm
