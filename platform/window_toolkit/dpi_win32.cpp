/*
 * Answers DPI questions through user32 functions looked up by name at first use and kept in
 * statics. Where one is missing, an older call stands in, and MessageFont and SystemMetric scale
 * its result from the system's DPI to the one asked for. ThreadPixels switches the calling
 * thread's DPI awareness while it lives and does nothing where that call is missing.
 */
#include "platform/window_toolkit/dpi_win32.h"

#include "platform/window_toolkit/gdi_win32.h"

namespace qm::ui {
namespace {

// A function of user32 by its name, or null where this Windows has none.
template <typename Function>
Function User32Call(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SetThreadDpiAwarenessContextCall = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

SetThreadDpiAwarenessContextCall ThreadContextCall() {
    static const auto call =
        User32Call<SetThreadDpiAwarenessContextCall>("SetThreadDpiAwarenessContext");
    return call;
}

}  // namespace

int SystemDpi() {
    static const int dpi = GetDeviceCaps(WindowDc().get(), LOGPIXELSY);
    return dpi;
}

int WindowDpi(HWND window) {
    static const auto call = User32Call<GetDpiForWindowCall>("GetDpiForWindow");
    // A null window, a missing function and a result of 0 all end at the system's DPI.
    const UINT dpi = call && window ? call(window) : 0;
    return dpi ? static_cast<int>(dpi) : SystemDpi();
}

LOGFONTW MessageFont(int dpi) {
    static const auto call = User32Call<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (call && call(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
        return metrics.lfMessageFont;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // The older call gives the font at the system's DPI: a height of -12 at 96 becomes -18 at 144,
    // the sign being kept.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, SystemDpi());
    return metrics.lfMessageFont;
}

int SystemMetric(int index, int dpi) {
    static const auto call = User32Call<GetSystemMetricsForDpiCall>("GetSystemMetricsForDpi");
    if (call) return call(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

RECT OuterRect(RECT client, DWORD style, DWORD exStyle, int dpi) {
    static const auto call = User32Call<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
    if (!call || !call(&client, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

// previous_ stays null when nothing was switched, which tells the destructor to leave the thread
// alone. Objects must be destroyed on the thread that made them, the latest first.
ThreadPixels::ThreadPixels(Kind kind, bool when) {
    const auto call = ThreadContextCall();
    if (!call || !when) return;
    if (kind == kGame) {
        previous_ = call(DPI_AWARENESS_CONTEXT_UNAWARE);
        return;
    }
    // Version 2 where Windows has it (it scales the frame too), the first one otherwise.
    previous_ = call(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // A null result means that Windows refused the context and the thread is unchanged, so a
    // second try is harmless.
    if (!previous_) previous_ = call(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
}

ThreadPixels::~ThreadPixels() {
    if (previous_) ThreadContextCall()(previous_);
}

}  // namespace qm::ui
