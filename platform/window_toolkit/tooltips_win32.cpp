#include "platform/window_toolkit/tooltips_win32.h"

#include <commctrl.h>

namespace qm::ui {

namespace {

// The one common-control class the program uses, registered the first time it is needed
// rather than at the start, where it would delay the first window.
HWND CreateTooltipWindow(HWND owner) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

Tooltips::Tooltips(HWND owner) : owner_(owner), tips_(CreateTooltipWindow(owner)) {}

TTTOOLINFOW Tooltips::InfoFor(HWND tool, const std::wstring& text) const {
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner_;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return info;
}

void Tooltips::Add(HWND tool, const std::wstring& text) {
    TTTOOLINFOW info = InfoFor(tool, text);
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltips::SetText(HWND tool, const std::wstring& text) {
    TTTOOLINFOW info = InfoFor(tool, text);
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace qm::ui
