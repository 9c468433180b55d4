// The data of a control of a custom window class: handed over at creation, kept in
// GWLP_USERDATA, deleted when the control goes.
#pragma once

#include <memory>

#include "platform/window_toolkit/ui_win32.h"
#include "platform/os/windows.h"

namespace qm::ui {

template <typename Data>
Data* DataOf(HWND window) {
    return reinterpret_cast<Data*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A child of the class `className`, handed its data, which DeleteData frees on WM_NCDESTROY.
template <typename Data>
HWND CreateOwning(ChildSpec spec, const Scale& scale, const wchar_t* className,
                  std::unique_ptr<Data> data) {
    spec.windowClass = className;
    HWND window = CreateChild(spec, scale);
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data.release()));
    return window;
}

template <typename Data>
void DeleteData(HWND window) {
    delete DataOf<Data>(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

}  // namespace qm::ui
