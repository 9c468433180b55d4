// The DPI a window is drawn at, and the system's sizes and fonts at a DPI. Windows 10
// tells these per monitor; before it, every window has the system's DPI. The calls
// that tell them are looked up when the program runs: an import that Windows 7 lacks
// would stop the program from loading at all.
#pragma once

#include "platform/os/windows.h"

namespace qm::ui {

// The DPI of the screen as a whole: the one every window has where Windows knows no other.
int SystemDpi();

// The DPI of the monitor the window is on.
int WindowDpi(HWND window);

// The system's font for messages and dialogs, at `dpi`.
LOGFONTW MessageFont(int dpi);

// GetSystemMetrics at `dpi`.
int SystemMetric(int index, int dpi);

// The outer rectangle of a window of this style whose client area is `client`, at `dpi`.
RECT OuterRect(RECT client, DWORD style, DWORD exStyle, int dpi);

// For its lifetime the thread's calls count in the pixels of one kind of program: positions
// and sizes are then scaled by the system as that kind sees them. Where Windows has no such
// per-thread setting (before Windows 10), the thread keeps the program's own pixels.
class ThreadPixels {
public:
    enum Kind {
        kGame,     // a program that knows nothing of DPI, as the game runtime is
        kMonitor,  // the monitor's own, so that a window made meanwhile draws sharp
    };
    // Only `when` it is asked for: otherwise the thread keeps its pixels.
    explicit ThreadPixels(Kind kind, bool when = true);
    ~ThreadPixels();
    ThreadPixels(const ThreadPixels&) = delete;
    ThreadPixels& operator=(const ThreadPixels&) = delete;

private:
    DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

}  // namespace qm::ui
