#include "wizard/chooser_window_win32.h"

#include "platform/text_win32.h"
#include "wizard/control_ids.h"

namespace qm::wizard {
namespace {

constexpr int kOuterWidth = 4005;
constexpr int kOuterHeight = 3360;

void RegisterClassOnce() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kChooserWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

ChooserWindow::ChooserWindow(WizardModel& wizard, MessageBoxes& boxes,
                             std::function<void()> changed)
    : wizard_(wizard), boxes_(boxes), changed_(std::move(changed)) {}

ChooserWindow::~ChooserWindow() {
    if (window_) DestroyWindow(window_);
}

void ChooserWindow::Open() {
    if (window_) {
        SetForegroundWindow(window_);
        return;
    }
    RegisterClassOnce();
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kChooserWindowClass, L"   Progetto-Selezione  ",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                              scale_.px(kOuterWidth), scale_.px(kOuterHeight), nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    ui::TopLevelWindowOpened();
    CreateControls();
    chooser_ = std::make_unique<Chooser>(wizard_, boxes_, browser_);
    chooser_->SetCloseHandler([this] {
        if (window_) DestroyWindow(window_);
    });
    chooser_->Load();
    FillDrives();
    FillFolders();
    ui::CentreOnScreen(window_);
    ShowWindow(window_, SW_SHOW);
    SetFocus(folders_);
}

void ChooserWindow::CreateControls() {
    drives_ = ui::CreateChild({.parent = window_, .windowClass = L"COMBOBOX", .id = kDrive1Id,
                               .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                               .place = {90, 0, 3855, 2400}},
                              scale_);
    folders_ = ui::CreateChild(
        {.parent = window_, .windowClass = L"LISTBOX", .id = kDir1Id,
         .style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
         .place = {90, 360, 3855, 2565}},
        scale_);
    ui::CreateChild({.parent = window_, .windowClass = L"BUTTON", .text = L"&OK",
                     .id = kCommand1Id, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                     .place = {1440, 3000, 1215, 300}},
                    scale_);
    ui::CreateChild({.parent = window_, .windowClass = L"BUTTON", .text = L"& Chiudi  ",
                     .id = kCommand2Id, .style = BS_PUSHBUTTON | WS_TABSTOP,
                     .place = {2760, 3000, 1215, 300}},
                    scale_);
    // The outer size counts the caption: the buttons must stay inside the client area.
    RECT client{};
    GetClientRect(window_, &client);
    const int needed = scale_.px(3300);
    if (client.bottom < needed) {
        RECT frame{};
        GetWindowRect(window_, &frame);
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top + needed - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ChooserWindow::FillDrives() {
    SendMessageW(drives_, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : browser_.DriveEntries()) {
        const LRESULT index =
            SendMessageW(drives_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
        if (entry == chooser_->drive()) SendMessageW(drives_, CB_SETCURSEL, index, 0);
    }
}

// The tree of the current path as a folder list shows it: each ancestor on its own
// line, indented by depth, then the folders inside the current one.
void ChooserWindow::FillFolders() {
    SendMessageW(folders_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(folders_, LB_RESETCONTENT, 0, 0);
    folderPaths_.clear();
    const std::vector<std::string> chain = FolderChain(chooser_->folder());
    auto add = [&](const std::string& path, const std::string& label, std::size_t depth) {
        const std::wstring line = std::wstring(depth * 3, L' ') + Widen(label);
        SendMessageW(folders_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        folderPaths_.push_back(path);
    };
    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
        const std::string& path = chain[depth];
        const std::size_t cut = path.find_last_of('\\', path.size() - 2);
        add(path, depth == 0 ? path : path.substr(cut + 1), depth);
    }
    SendMessageW(folders_, LB_SETCURSEL, chain.size() - 1, 0);
    for (const std::string& name : SubfolderNames(chooser_->folder()))
        add(ChildFolder(chooser_->folder(), name), name, chain.size());
    SendMessageW(folders_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(folders_, nullptr, TRUE);
}

LRESULT CALLBACK ChooserWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<ChooserWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->window_ == window) return self->Handle(window, message, w, l);
    return DefWindowProcW(window, message, w, l);
}

LRESULT ChooserWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(w), HIWORD(w));
            return 0;
        case WM_SETCURSOR:
            wizard_.PointerOverBrowsePanel();
            changed_();
            break;
        case WM_CLOSE:
            chooser_->ClickClose();
            AfterEvent();
            return 0;
        case WM_NCDESTROY:
            window_ = nullptr;
            ui::TopLevelWindowClosed();
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

void ChooserWindow::OnCommand(int id, int notification) {
    if (id == kDrive1Id && notification == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(drives_, CB_GETCURSEL, 0, 0);
        std::wstring entry(static_cast<std::size_t>(SendMessageW(drives_, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        SendMessageW(drives_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(wcslen(entry.c_str()));
        chooser_->ChangeDrive(Narrow(entry));
        FillDrives();
        FillFolders();
    } else if (id == kDir1Id && notification == LBN_DBLCLK) {
        const LRESULT index = SendMessageW(folders_, LB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < folderPaths_.size()) {
            chooser_->OpenFolder(folderPaths_[static_cast<std::size_t>(index)]);
            FillFolders();
        }
    } else if (id == kCommand1Id || id == IDOK) {
        chooser_->ClickOk();
    } else if (id == kCommand2Id || id == IDCANCEL) {
        chooser_->ClickClose();
    }
    AfterEvent();
}

void ChooserWindow::AfterEvent() { changed_(); }

}  // namespace qm::wizard
