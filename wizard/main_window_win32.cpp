#include "wizard/main_window_win32.h"

#include <vector>

#include "platform/text_win32.h"
#include "wizard/control_ids.h"

namespace qm::wizard {
namespace {

// The designed outer size, 7920 x 5040, leaves the button row below the client area
// once a caption is drawn; the client area is sized to hold every control instead.
constexpr int kClientWidth = 7935;
constexpr int kClientHeight = 5100;

// One control of the window as designed: where it lives, what it is, what it says.
struct ControlDesign {
    Control control;
    Control page;  // Frame1 .. Frame10; the window itself for the three buttons
    const wchar_t* windowClass;
    const wchar_t* caption;
    DWORD style;
    ui::Twips place;
    bool tahoma = false;
};

// Fixed border, a close box, neither minimise nor maximise.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

constexpr Control kOnWindow = Control::exit;  // marks controls that belong to no page

const std::vector<ControlDesign>& Designs() {
    static const std::vector<ControlDesign> designs = {
        {Control::Frame1, Control::Frame1, L"BUTTON", L"  Installazione di Quillmark  ",
         BS_GROUPBOX, {120, 120, 7695, 4455}, true},
        {Control::browse, Control::Frame1, L"STATIC", L"Browse",
         SS_CENTER | SS_NOTIFY | WS_BORDER, {3000 + 2880, 480 + 2880, 975, 255}},
        {Control::path, Control::Frame1, L"STATIC", L"", SS_LEFT | SS_NOPREFIX,
         {120 + 240, 120 + 3960, 7215, 375}, true},
        {Control::Frame2, Control::Frame2, L"BUTTON", L"  Passo 2: Config. Mouse    ",
         BS_GROUPBOX, {120, 120, 7695, 4455}},
        {Control::maintitel, Control::Frame2, L"STATIC", L"", SS_CENTER | SS_NOPREFIX,
         {240 + 120, 360 + 3720, 3255, 255}},
        {Control::Frame3, Control::Frame3, L"BUTTON", L" Passo 3: Potere Mouse ", BS_GROUPBOX,
         {120, 120, 7695, 4455}},
        {Control::Frame4, Control::Frame4, L"BUTTON", L" Passo 4: Opzioni Menù ", BS_GROUPBOX,
         {120, 120, 7695, 4455}},
        {Control::Frame9, Control::Frame9, L"BUTTON", L"Passo 5: Start Logo ", BS_GROUPBOX,
         {120, 120, 7695, 4455}},
        {Control::Frame10, Control::Frame10, L"BUTTON", L" Passo 6: Fine del Wizard",
         BS_GROUPBOX, {120, 120, 7695, 4455}},
        {Control::back, kOnWindow, L"BUTTON", L"&Indiet", BS_PUSHBUTTON | WS_TABSTOP,
         {4080, 4680, 1095, 300}},
        {Control::forw, kOnWindow, L"BUTTON", L"&Avanti", BS_DEFPUSHBUTTON | WS_TABSTOP,
         {5280, 4680, 1215, 300}},
        {Control::exit, kOnWindow, L"BUTTON", L"&Esci", BS_PUSHBUTTON | WS_TABSTOP,
         {6600, 4680, 1215, 300}},
    };
    return designs;
}

std::wstring LabelText(const WizardModel& model, Control control) {
    // The title is the ini's bytes in the system's code page; everything else is UTF-8.
    if (control == Control::maintitel) return WidenAnsi(model.GameTitle());
    return Widen(model[control].text);
}

void RegisterClassOnce() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kWizardWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

MainWindow::MainWindow(WizardModel& model)
    : model_(model), chooser_(model, boxes_, [this] { Refresh(); }) {}

bool MainWindow::Create(int showCommand) {
    RegisterClassOnce();
    window_ = CreateWindowExW(0, kWizardWindowClass, L"Quillmark",
                              kStyle, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    if (!window_) return false;
    RECT frame{0, 0, scale_.px(kClientWidth), scale_.px(kClientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    ui::TopLevelWindowOpened();
    boxes_.SetOwner(window_);
    tahoma_ = ui::PointFont(L"Tahoma", 8.25, scale_);
    CreateControls();
    model_.Load();
    Refresh();
    ui::CentreOnScreen(window_);
    ShowWindow(window_, showCommand);
    return true;
}

void MainWindow::CreateControls() {
    for (const ControlDesign& design : Designs()) {
        HWND child = ui::CreateChild({.parent = window_,
                                      .windowClass = design.windowClass,
                                      .text = design.caption,
                                      .id = ControlId(design.control),
                                      .style = design.style,
                                      .place = design.place,
                                      .font = design.tahoma ? tahoma_ : nullptr},
                                     scale_);
        controls_[design.control] = child;
        if (design.page != kOnWindow) pageOf_[child] = design.page;
    }
}

bool MainWindow::TranslateDialogMessage(MSG& message) {
    if (chooser_.IsOpen() && IsDialogMessageW(chooser_.window(), &message)) return true;
    return window_ && IsDialogMessageW(window_, &message);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->window_ == window) return self->Handle(window, message, w, l);
    return DefWindowProcW(window, message, w, l);
}

LRESULT MainWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(w);
            if (id >= kFirstControlId && id < kFirstControlId + static_cast<int>(kControlCount))
                OnCommand(static_cast<Control>(id - kFirstControlId), HIWORD(w));
            return 0;  // IDCANCEL from Esc lands here too and closes nothing
        }
        case WM_SETCURSOR: {
            const HWND under = reinterpret_cast<HWND>(w);
            if (under == (*this)[Control::browse]) {
                model_.PointerOverBrowse();
            } else {
                model_.PointerOverBrowsePanel();
            }
            Refresh();
            break;
        }
        case WM_CTLCOLORSTATIC: {
            const HWND child = reinterpret_cast<HWND>(l);
            if (child == (*this)[Control::browse]) {
                HDC dc = reinterpret_cast<HDC>(w);
                SetTextColor(dc, model_[Control::browse].textColour);
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        }
        case WM_CLOSE:
            model_.Close();
            DestroyWindow(window);
            return 0;
        case WM_NCDESTROY:
            window_ = nullptr;
            ui::TopLevelWindowClosed();
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

void MainWindow::OnCommand(Control control, int notification) {
    if (notification != BN_CLICKED && notification != STN_CLICKED) return;
    switch (control) {
        case Control::forw: model_.Forward(); break;
        case Control::back: model_.Back(); break;
        case Control::exit: PostMessageW(window_, WM_CLOSE, 0, 0); return;
        case Control::browse: chooser_.Open(); break;
        default: break;
    }
    Refresh();
}

void MainWindow::Refresh() {
    if (!window_) return;
    const Control page = model_.VisiblePage();
    std::uint32_t browseColour = 0;
    for (const auto& [control, child] : controls_) {
        const ControlState& state = model_[control];
        auto onPage = pageOf_.find(child);
        const bool visible = onPage == pageOf_.end() || onPage->second == page;
        if (static_cast<bool>(IsWindowVisible(child)) != visible)
            ShowWindow(child, visible ? SW_SHOWNA : SW_HIDE);
        if (static_cast<bool>(IsWindowEnabled(child)) != state.enabled)
            EnableWindow(child, state.enabled);
        if (control == Control::path || control == Control::maintitel)
            ui::SetText(child, LabelText(model_, control));
        if (control == Control::browse) browseColour = state.textColour;
    }
    static std::uint32_t shownBrowseColour = 0;
    if (browseColour != shownBrowseColour) {
        shownBrowseColour = browseColour;
        InvalidateRect((*this)[Control::browse], nullptr, TRUE);
    }
}

}  // namespace qm::wizard
