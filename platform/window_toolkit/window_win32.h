// The base of every top-level window of the programs (controls have none): the object is
// bound to its window from the window's first message on, the handle goes when the window
// goes, and the program ends when the last window that keeps it running has closed.
#pragma once

#include <string>

#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/os/windows.h"

namespace qm::ui {

struct WindowSpec {
    // Registered on first use, on the dialog colour, with the icon of the program's
    // resources when one is given.
    const wchar_t* windowClass = nullptr;
    int icon = 0;
    std::wstring caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Outer place and size in pixels.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;  // HWND_MESSAGE for a window that only carries timers
    // The program runs until every window that keeps it running has closed.
    bool keepsProgramRunning = true;
};

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window while it exists: null before it is created and from WM_NCDESTROY on.
    HWND window() const { return window_; }

protected:
    Window() = default;
    // A window still open is destroyed here; its last messages no longer reach the object.
    virtual ~Window();

    // Creates the window. False when Windows refused it; `failure` then says why.
    bool CreateFromSpec(const WindowSpec& spec, FileError* failure = nullptr);
    // The same, and a refusal is told in a message box.
    bool CreateOrTell(const WindowSpec& spec, MessageBoxes& boxes);

    // Every message of the window, WM_NCCREATE included; the base itself keeps the handle
    // and the program's life.
    virtual LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void Forget();

    HWND window_ = nullptr;
    bool keepsProgramRunning_ = false;  // set once the window is counted
};

// Tells that a window could not be opened, with the system's reason.
void TellWindowFailed(MessageBoxes& boxes, const FileError& failure);

}  // namespace qm::ui
