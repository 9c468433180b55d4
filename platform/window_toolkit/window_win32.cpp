/*
 * Ties C++ objects to Win32 windows and ends the message loop with the last counted one.
 * CreateFromSpec hands the object to CreateWindowExW as its creation parameter; Procedure stores
 * it in the window's user data and passes messages on to the virtual Handle. Forget cuts that tie,
 * either after WM_NCDESTROY or from the destructor, and gives back the window's share in the
 * program's life.
 */
#include "platform/window_toolkit/window_win32.h"

#include "platform/os/text_win32.h"
#include "platform/window_toolkit/window_class_win32.h"

namespace qm::ui {
namespace {

int windowsKeepingTheProgram = 0;

void KeepProgramRunning() { ++windowsKeepingTheProgram; }

// With two counted windows, closing the first leaves 1 and the loop goes on; closing the second
// gives 0 and posts WM_QUIT to the calling thread.
void ReleaseProgram() {
    if (--windowsKeepingTheProgram <= 0) PostQuitMessage(0);
}

// A class already registered keeps its first icon and procedure. A failed registration surfaces
// later, when CreateWindowExW finds no such class.
void RegisterTopLevelClass(const wchar_t* name, int icon, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) return;
    RegisterClassOnce(name, procedure, GetSysColorBrush(COLOR_BTNFACE), icon);
}

}  // namespace

ATOM RegisterClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background, int icon) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    if (icon) {
        windowClass.hIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                       GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    return RegisterClassExW(&windowClass);
}

// Unbinds before destroying, because the derived part is already gone and its Handle can no longer
// run. The handle is copied first since Forget clears the member.
Window::~Window() {
    if (!window_) return;
    const HWND window = window_;
    Forget();
    DestroyWindow(window);
}

bool Window::CreateFromSpec(const WindowSpec& spec, FileError* failure) {
    RegisterTopLevelClass(spec.windowClass, spec.icon, &Window::Procedure);
    const HWND window = CreateWindowExW(spec.exStyle, spec.windowClass, spec.caption.c_str(),
                                        spec.style, spec.left, spec.top, spec.width, spec.height,
                                        spec.parent, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        // Read at once, before another call can overwrite the error code.
        const DWORD code = GetLastError();
        if (failure) *failure = {static_cast<int>(code), DescribeError(code)};
        return false;
    }
    // Counted only after success: if creation fails midway, WM_NCDESTROY still runs Forget, which
    // then finds the flag unset and leaves the count alone.
    if (spec.keepsProgramRunning) {
        keepsProgramRunning_ = true;
        KeepProgramRunning();
    }
    return true;
}

bool Window::CreateOrTell(const WindowSpec& spec, MessageBoxes& boxes) {
    FileError failure;
    if (CreateFromSpec(spec, &failure)) return true;
    TellWindowFailed(boxes, failure);
    return false;
}

LRESULT Window::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

// Unbinds the object from its window: from here on the window's messages take the
// default course, and the program no longer waits for it.
void Window::Forget() {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
    if (keepsProgramRunning_) {
        keepsProgramRunning_ = false;
        ReleaseProgram();
    }
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        if (owner) owner->window_ = window;
    }
    auto* owner = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no owner yet.
    if (!owner) return DefWindowProcW(window, message, w, l);
    const LRESULT result = owner->Handle(window, message, w, l);
    // Comes after Handle, so the handler still sees window() set; the object must therefore
    // outlive its own WM_NCDESTROY handling.
    if (message == WM_NCDESTROY) owner->Forget();
    return result;
}

void TellWindowFailed(MessageBoxes& boxes, const FileError& failure) {
    boxes.Show("Das Fenster konnte nicht geöffnet werden:\r\n" + failure.description, " Fehler",
               MessageIcon::Critical, MessageButtons::Ok);
}

}  // namespace qm::ui
