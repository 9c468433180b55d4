// Driving another program's windows from a test: finding them and their controls,
// reading their texts, answering their message boxes.
#pragma once

#include <algorithm>
#include <string>

#include "platform/os/process_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#include "tests/support/job_process_win32.h"

namespace qm::testing {

// A path the build gives as "Z:/..." in the form Windows programs expect.
inline std::wstring WindowsPath(const std::string& path) {
    std::wstring wide = Widen(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

inline std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &ignored);
    return text;
}

inline BOOL CALLBACK AppendVisibleWindow(HWND window, LPARAM out) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t className[128] = {};
    GetClassNameW(window, className, 128);
    *reinterpret_cast<std::wstring*>(out) +=
        std::wstring(className) + L": " + TextOf(window) + L"; ";
    return TRUE;
}

// Every visible top-level window as "class: caption", for a failure message.
inline std::string VisibleWindows() {
    std::wstring list;
    EnumWindows(&AppendVisibleWindow, reinterpret_cast<LPARAM>(&list));
    return Narrow(list);
}

using ::qm::VisibleWindowOf;

// A window counts once it is shown: by then all its controls exist.
inline HWND ShownWindow(const wchar_t* windowClass, const wchar_t* caption = nullptr) {
    HWND window = FindWindowW(windowClass, caption);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// A loaded machine may take long to show a program's first window.
inline constexpr DWORD kWindowWait = 30000;

inline HWND WaitForShownWindow(const wchar_t* windowClass, const wchar_t* caption = nullptr,
                               DWORD milliseconds = kWindowWait) {
    HWND window = nullptr;
    WaitUntil([&] { return (window = ShownWindow(windowClass, caption)) != nullptr; },
              milliseconds);
    return window;
}

// A message box by its title; its text stands in control 0xFFFF.
inline HWND WaitForMessageBox(const wchar_t* title, DWORD milliseconds = kWindowWait) {
    return WaitForShownWindow(L"#32770", title, milliseconds);
}

inline std::wstring MessageBoxText(HWND box) { return TextOf(GetDlgItem(box, 0xFFFF)); }

// Presses a button of a message box by its id (IDOK, IDYES, ...), never by its text.
inline bool Answer(HWND box, int button) {
    PostMessageW(box, WM_COMMAND, button, 0);
    return WaitUntil([&] { return !IsWindow(box); });
}

struct ChildSearch {
    int id;
    HWND found = nullptr;
};

inline BOOL CALLBACK MatchChildId(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<ChildSearch*>(search);
    if (GetDlgCtrlID(window) != wanted->id) return TRUE;
    wanted->found = window;
    return FALSE;
}

// A control anywhere inside a window: pages hold panels that hold controls.
inline HWND Descendant(HWND window, int id) {
    ChildSearch search{id};
    EnumChildWindows(window, &MatchChildId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click that does not wait for what it opens (a modal dialog would block a send).
inline void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

}  // namespace qm::testing
