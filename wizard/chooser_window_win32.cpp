/*
 * Puts a window with a drive list, a folder list and two buttons over the Chooser logic. Open
 * creates the window, its controls and a new Chooser, then fills both lists from the state that
 * Load left. User events arrive in Handle and OnCommand, go to the Chooser, and the lists are
 * filled again from its drive and folder rather than from what was clicked. Closing runs through
 * the Chooser as well, whose close handler destroys the window. The folder list box and
 * folderLines_ share their indexes and must be changed together.
 */
#include "wizard/chooser_window_win32.h"

#include <utility>

#include "platform/window_toolkit/dpi_win32.h"
#include "platform/window_toolkit/gdi_win32.h"
#include "platform/os/text_win32.h"
#include "wizard/control_ids.h"

namespace qm::wizard {
namespace {

// The designed outer size, 4005 x 3360, counts the tool caption and the borders, so the
// buttons would reach past the client area; the client area holds every control instead.
constexpr int kClientWidth = 4065;
constexpr int kClientHeight = 3390;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;  // no button in the task bar

// The drive list's height holds its opened list too.
constexpr ui::Twips kDrive1Place{90, 0, 3855, 2400};
// In twips, 15 to a pixel at 96 DPI. The list ends at 360 + 2565 = 2925, which leaves 75 above the
// buttons at 3000; these end at 3300, inside the client height of 3390.
constexpr ui::Twips kDir1Place{90, 360, 3855, 2565};
constexpr ui::Twips kCommand1Place{1440, 3000, 1215, 300};
constexpr ui::Twips kCommand2Place{2760, 3000, 1215, 300};

// A small folder, drawn in the colours of the wizard's pictures; an open one for the
// folders of the current path.
void DrawFolderGlyph(HDC dc, const RECT& box, bool open) {
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const int x = box.left;
    const int y = box.top;
    ui::GdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, RGB(0xC9, 0x8A, 0x12)));
    ui::GdiObject<HBRUSH> back(CreateSolidBrush(RGB(0xE0, 0x9E, 0x20)));
    ui::GdiObject<HBRUSH> front(CreateSolidBrush(RGB(0xF2, 0xB1, 0x34)));
    // Declared after the pen and the brushes, so both selections are destroyed before the objects
    // they put into the device context.
    const ui::Selection pen(dc, outline.get());
    const ui::Selection brush(dc, back.get());
    // The back of the folder with its raised tab. In a box of 16 by 16 the tab's top lies at y + 2
    // as far as x + 6, slopes to x + 8 at y + 5, and the body ends at x + 15 and y + 14.
    const POINT tab[] = {{x, y + h / 6}, {x + w * 2 / 5, y + h / 6}, {x + w / 2, y + h / 3},
                         {x + w - 1, y + h / 3}, {x + w - 1, y + h - 2}, {x, y + h - 2}};
    Polygon(dc, tab, static_cast<int>(std::size(tab)));
    SelectObject(dc, front.get());
    if (open) {
        const POINT lid[] = {{x + w / 5, y + h / 2}, {x + w, y + h / 2},
                             {x + w * 4 / 5, y + h - 2}, {x, y + h - 2}};
        Polygon(dc, lid, static_cast<int>(std::size(lid)));
    } else {
        // Rectangle leaves out its right and bottom edges, so x + w and y + h - 1 meet the back's
        // corners at x + w - 1 and y + h - 2.
        Rectangle(dc, x, y + h / 2 - 1, x + w, y + h - 1);
    }
}

}  // namespace

// Members are initialised in the order of their declaration, so changed_ already holds the
// callback when boxes_ copies it; the parameter has been moved from by then.
ChooserWindow::ChooserWindow(WizardModel& wizard, MessageBoxes& boxes,
                             std::function<void()> changed)
    : wizard_(wizard), changed_(std::move(changed)), boxes_(*this, boxes, changed_) {}

MessageAnswer ChooserWindow::Boxes::Show(const std::string& text, const std::string& title,
                                         MessageIcon icon, MessageButtons buttons) {
    // Decided at each call, because one ClickOk can show a box before the window is destroyed and
    // another after it.
    if (!chooserWindow_.window()) return wizardBoxes_.Show(text, title, icon, buttons);
    own_.SetOwner(chooserWindow_.window());
    return own_.Show(text, title, icon, buttons);
}

void ChooserWindow::Open(HWND owner) {
    if (window()) {
        SetForegroundWindow(window());
        return;
    }
    if (!CreateOrTell({.windowClass = kChooserWindowClass,
                       .caption = L"   Progetto-Selezione  ",
                       .style = kStyle,
                       .exStyle = kExStyle,
                       .parent = owner},
                      boxes_))
        return;
    // The scale must be known before the controls are created: their places use it, and so does
    // the line height that the folder list asks for.
    scale_ = ui::Scale(ui::WindowDpi(window()));
    ui::SizeForClientArea(window(), kClientWidth, kClientHeight, scale_);
    CreateControls();
    // Each opening gets a new Chooser, so nothing picked in an earlier one is kept. The old object
    // stays until then, which lets ClickOk run on after its close handler has destroyed the
    // window.
    chooser_ = std::make_unique<Chooser>(wizard_, boxes_, browser_);
    chooser_->SetCloseHandler([this] { Close(); });
    chooser_->Load();
    // Both lists read the Chooser's drive and folder, so they are filled only after Load.
    FillDrives();
    FillFolders();
    ui::CentreOnScreen(window());
    ShowWindow(window(), SW_SHOW);
    SetFocus(folders_);
}

void ChooserWindow::Close() {
    if (window()) DestroyWindow(window());
}

void ChooserWindow::CreateControls() {
    drives_ = ui::CreateChild({.parent = window(), .windowClass = L"COMBOBOX", .id = kDrive1Id,
                               .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                               .place = kDrive1Place},
                              scale_);
    // An owner-drawn list of fixed height sends WM_MEASUREITEM while it is being created, before
    // folders_ is set; the answer therefore rests on the window and scale_ alone. Without LBS_SORT
    // the lines keep the order in which they are added, as folderLines_ needs, and LBS_HASSTRINGS
    // keeps the text that DrawFolderLine reads back.
    folders_ = ui::CreateChild(
        {.parent = window(), .windowClass = L"LISTBOX", .id = kDir1Id,
         .style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                  WS_VSCROLL | WS_TABSTOP,
         .exStyle = WS_EX_CLIENTEDGE,
         .place = kDir1Place},
        scale_);
    tooltips_ = std::make_unique<ui::Tooltips>(window());
    tooltips_->Add(folders_, L"Wählen sie ihren Project-Ordner");
    ui::CreateChild({.parent = window(), .windowClass = L"BUTTON", .text = L"&OK",
                     .id = kCommand1Id, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                     .place = kCommand1Place},
                    scale_);
    ui::CreateChild({.parent = window(), .windowClass = L"BUTTON", .text = L"& Chiudi  ",
                     .id = kCommand2Id, .style = BS_PUSHBUTTON | WS_TABSTOP,
                     .place = kCommand2Place},
                    scale_);
}

// On a monitor of another DPI the controls take their places and font anew at that DPI.
void ChooserWindow::ChangeDpi(int dpi, const RECT* suggested) {
    scale_ = ui::Scale(dpi);
    ui::SizeForClientArea(window(), kClientWidth, kClientHeight, scale_, suggested);
    const std::pair<int, ui::Twips> places[] = {{kDrive1Id, kDrive1Place},
                                                {kDir1Id, kDir1Place},
                                                {kCommand1Id, kCommand1Place},
                                                {kCommand2Id, kCommand2Place}};
    for (const auto& [id, place] : places) {
        const HWND control = GetDlgItem(window(), id);
        ui::PlaceChild(control, place, scale_);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(ui::DialogFont(scale_)), FALSE);
    }
    // The list asked for its line height only at its creation, so the new one has to be set here.
    SendMessageW(folders_, LB_SETITEMHEIGHT, 0, FolderLineHeight());
    RedrawWindow(window(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

// A line of the folder list: the dialog font's height and a third of it as space.
int ChooserWindow::FolderLineHeight() const {
    const ui::WindowDc dc(window());
    const ui::Selection font(dc.get(), ui::DialogFont(scale_));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    // A font 15 pixels high gives lines of 15 + 5 = 20 pixels.
    return metrics.tmHeight + metrics.tmHeight / 3;
}

// Selecting by CB_SETCURSEL sends no CBN_SELCHANGE, so filling the list from within that
// notification does not start another drive change.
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
    // Drawing is held back until the list is complete, then the whole list is invalidated once.
    SendMessageW(folders_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(folders_, LB_RESETCONTENT, 0, 0);
    folderLines_.clear();
    const std::vector<std::string> chain = FolderChain(chooser_->folder());
    auto add = [&](const std::string& path, const std::string& label, std::size_t depth,
                   bool open) {
        // Line and record are added as a pair, so a list index is also the index into
        // folderLines_.
        SendMessageW(folders_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(label).c_str()));
        folderLines_.push_back({path, depth, open});
    };
    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
        const std::string& path = chain[depth];
        // Only the last part of the path is shown. In "C:\Programme\ASCII" the backslash found is
        // at 12, which leaves "ASCII"; starting two from the end keeps a closing backslash from
        // being taken. The root has no such part and is shown whole.
        const std::size_t cut = path.find_last_of('\\', path.size() - 2);
        add(path, depth == 0 ? path : path.substr(cut + 1), depth, true);
    }
    // At this point the list holds just the chain, whose last line is the current folder.
    SendMessageW(folders_, LB_SETCURSEL, chain.size() - 1, 0);
    for (const std::string& name : SubfolderNames(chooser_->folder()))
        add(ChildFolder(chooser_->folder(), name), name, chain.size(), false);
    SendMessageW(folders_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(folders_, nullptr, TRUE);
}

void ChooserWindow::OpenSelectedFolder() {
    const LRESULT index = SendMessageW(folders_, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is -1, when no line is selected.
    if (index < 0 || static_cast<std::size_t>(index) >= folderLines_.size()) return;
    // The Chooser copies the path before FillFolders clears the record it comes from.
    chooser_->OpenFolder(folderLines_[static_cast<std::size_t>(index)].path);
    FillFolders();
}

void ChooserWindow::DrawFolderLine(const DRAWITEMSTRUCT& item) const {
    // An empty list with the focus asks for item -1, which is a huge number as an unsigned value
    // and stops here too.
    if (item.itemID >= folderLines_.size()) return;
    const FolderLine& line = folderLines_[item.itemID];
    HDC dc = item.hDC;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int height = item.rcItem.bottom - item.rcItem.top;
    const int glyph = height - 4;
    // Each level indents by two thirds of the glyph, multiplied before dividing to lose less in
    // rounding. With lines of 20 pixels the glyph is 16; at depth 2 it starts at 2 + 64 / 3 = 23,
    // and the text at 23 + 16 + 5 = 44.
    const int left = item.rcItem.left + 2 + static_cast<int>(line.depth) * glyph * 2 / 3;
    DrawFolderGlyph(dc, {left, item.rcItem.top + 2, left + glyph, item.rcItem.top + 2 + glyph},
                    line.open);
    const std::wstring text = ui::GetListText(folders_, item.itemID);
    RECT textBox = item.rcItem;
    textBox.left = left + glyph + glyph / 3;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // DT_NOPREFIX keeps an ampersand in a folder name from turning into an underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

LRESULT ChooserWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(w), HIWORD(w));
            return 0;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight =
                static_cast<UINT>(FolderLineHeight());
            return TRUE;
        case WM_DPICHANGED:
            ChangeDpi(HIWORD(w), reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_DRAWITEM:
            DrawFolderLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
            return TRUE;
        case WM_SETCURSOR:
            // Child controls pass this message up to their parent, so it also comes while the
            // pointer is over them. It goes on to DefWindowProcW, which sets the cursor.
            wizard_.PointerOverBrowsePanel();
            changed_();
            break;
        case WM_CLOSE:
            // Sent through the Chooser so that its open flag falls with the window; returning 0
            // keeps DefWindowProcW from destroying the window itself.
            chooser_->ClickClose();
            AfterEvent();
            return 0;
        case WM_ACTIVATE:
            if (focus_.OnActivate(window, w)) return 0;
            break;
        case WM_NCDESTROY:
            tooltips_.reset();
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

void ChooserWindow::OnCommand(int id, int notification) {
    if (id == kDrive1Id && notification == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(drives_, CB_GETCURSEL, 0, 0);
        // The reported length leaves out the closing null, for which one more character is
        // reserved and then cut off again.
        std::wstring entry(static_cast<std::size_t>(SendMessageW(drives_, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        SendMessageW(drives_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(wcslen(entry.c_str()));
        chooser_->ChangeDrive(Narrow(entry));
        // The drive may have fallen back to C:, so the list must show the Chooser's drive and not
        // the one the user picked.
        FillDrives();
        FillFolders();
    } else if (id == kDir1Id && notification == LBN_DBLCLK) {
        OpenSelectedFolder();
    } else if (id == IDOK && GetFocus() == folders_ &&
               SendMessageW(folders_, LB_GETCURSEL, 0, 0) !=
                   static_cast<LRESULT>(FolderChain(chooser_->folder()).size() - 1)) {
        OpenSelectedFolder();  // Enter on another folder of the list opens it
    } else if (id == kCommand1Id || id == IDOK) {
        // Enter also lands here when the focus is outside the folder list or the current folder's
        // own line is selected.
        chooser_->ClickOk();
    } else if (id == kCommand2Id || id == IDCANCEL) {
        chooser_->ClickClose();
    }
    // The window may be gone by now; AfterEvent only runs the callback and needs no handle.
    AfterEvent();
}

void ChooserWindow::AfterEvent() { changed_(); }

}  // namespace qm::wizard
