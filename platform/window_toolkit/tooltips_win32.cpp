#include "platform/window_toolkit/tooltips_win32.h"

#include <commctrl.h>

#include "platform/window_toolkit/gdi_win32.h"
#include "platform/window_toolkit/path_label_win32.h"
#include "platform/window_toolkit/ui_win32.h"

namespace qm::ui {
namespace {

// The one class of comctl32 the program registers itself. The program does not import
// comctl32: the manifest's class redirection loads version 6 with the first standard
// control, and an import would load it before any of the program's code runs, which
// delays the first window more than anything the program does itself.
bool RegisterTooltipClass() {
    using Initialise = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const HMODULE library = LoadLibraryW(L"comctl32.dll");
    const auto initialise = reinterpret_cast<Initialise>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
    return initialise && initialise(&classes);
}

HWND CreateTooltipWindow(HWND owner) {
    static const bool registered = RegisterTooltipClass();
    if (!registered) return nullptr;  // no tips then; every control works as before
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

void Tooltips::SetPathText(HWND tool, const std::wstring& path) {
    const int width = ClientRect(owner_).right;
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, width);
    const WindowDc dc(tips_);
    const Selection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(tips_, WM_GETFONT, 0, 0)));
    SetText(tool, PathInLines(dc.get(), path, width));
}

}  // namespace qm::ui
