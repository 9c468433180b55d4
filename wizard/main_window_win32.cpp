#include "wizard/main_window_win32.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/window_toolkit/label_button_win32.h"
#include "platform/window_toolkit/dpi_win32.h"
#include "platform/window_toolkit/panel_win32.h"
#include "platform/window_toolkit/path_label_win32.h"
#include "platform/os/text_win32.h"
#include "resources/wizard_resources.h"
#include "wizard/control_ids.h"

namespace qm::wizard {

enum class Kind {
    Page,         // one step's page: a frame on the window's own face
    Frame,        // a white frame with a caption
    Panel,        // a white picture box holding other controls (or only its picture)
    Label,
    ClickLabel,   // a label that acts as a button
    Button,
    CheckBox,
    OptionButton,
    TextBox,
    ScrollBar,
    Picture,
    Line,
};

// One control as designed: where it lives, what it is and says, how it looks.
struct ControlDesign {
    Control control;
    std::optional<Control> parent;  // none: directly on the window
    Kind kind;
    ui::Twips place;
    const wchar_t* caption = L"";
    const wchar_t* tooltip = nullptr;
    DWORD style = 0;  // alignment, the first option of a group
    bool tahoma = false;
    bool border = false;
    std::optional<COLORREF> textColour;  // otherwise the model's
    int picture = 0;                     // a bitmap resource
    bool tipShowsPath = false;           // the tip is the whole path the label holds

    ControlDesign Tahoma() const { return With(&ControlDesign::tahoma, true); }
    ControlDesign Bordered() const { return With(&ControlDesign::border, true); }
    ControlDesign Styled(DWORD extra) const { return With(&ControlDesign::style, extra); }
    ControlDesign Coloured(COLORREF colour) const {
        return With(&ControlDesign::textColour, std::optional<COLORREF>(colour));
    }
    ControlDesign Showing(int bitmap) const { return With(&ControlDesign::picture, bitmap); }
    ControlDesign TipShowingPath() const { return With(&ControlDesign::tipShowsPath, true); }
    bool HasTip() const { return tooltip || tipShowsPath; }

private:
    template <typename Field, typename Value>
    ControlDesign With(Field ControlDesign::*field, Value value) const {
        ControlDesign changed = *this;
        changed.*field = value;
        return changed;
    }
};

namespace {

// The designed outer size, 7920 x 5040, leaves the button row below the client area
// once a caption is drawn; the client area is sized to hold every control instead.
constexpr int kClientWidth = 7935;
constexpr int kClientHeight = 5100;

// Fixed border, a close box, neither minimise nor maximise.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

constexpr UINT kBuildLaterPages = WM_APP + 1;

constexpr ui::Twips kPagePlace{120, 120, 7695, 4455};
constexpr ui::Twips kPreviewPlace{120, 240, 1335, 1095};

constexpr COLORREF kDarkGrey = RGB(64, 64, 64);
constexpr COLORREF kDarkBlue = RGB(0, 0, 128);

// The texts that live in the model rather than in the design.
constexpr std::array kModelTexts = {Control::path, Control::maintitel, Control::Status,
                                    Control::tol};

using C = Control;
using D = ControlDesign;

// Within each container the rows run from the top of the z-order down, which is also
// the order of the Tab key. Pictures lie above the labels beside them, and labels
// whose boxes overlap a neighbour lie beneath it, so no box hides another's text.
const std::vector<ControlDesign>& Designs() {
    static const std::vector<ControlDesign> designs = {
        // Page 1: the project folder.
        D{C::Frame1, {}, Kind::Page, kPagePlace, L"  Installazione di Quillmark  "}.Tahoma(),
        D{C::Picture2, C::Frame1, Kind::Panel, {3000, 480, 4455, 3375}},
        D{C::browse, C::Picture2, Kind::ClickLabel, {2880, 2880, 975, 255}, L"Browse",
         L"Selezione del Progetto "}.Bordered(),
        D{C::Label2, C::Picture2, Kind::Label, {120, 120, 4215, 615},
         L"Quillmark cambia il menù del titolo, aggiunge un logo di avvio sul desktop "
         L"e porta il mouse nel tuo gioco."},
        D{C::Label3, C::Picture2, Kind::Label, {120, 840, 4095, 735},
         L"Nota: la patch è stata provata con le versioni 4.0 e 1.5.1 del runtime "
         L"di RPG Maker 2000."}.Styled(SS_RIGHT),
        D{C::Label4, C::Picture2, Kind::Label, {240, 1560, 3855, 975},
         L"Benvenuto!\nQuesto wizard ti guida in sei passi: scegli la cartella del tuo "
         L"progetto, poi premi «Avanti»."}.Styled(SS_CENTER),
        D{C::Label5, C::Picture2, Kind::Label, {120, 2880, 2655, 375},
         L"Selezionare la cartella del progetto:"},
        D{C::Picture1, C::Frame1, Kind::Panel, {240, 480, 2655, 3375}}.Showing(QM_BITMAP_WELCOME),
        // A long path shows as an ellipsis and its end, so the folder's own name stays in
        // view; the whole path is in its tip.
        D{C::path, C::Frame1, Kind::Label, {240, 3960, 7215, 375}}
            .Styled(SS_OWNERDRAW)
            .Tahoma()
            .TipShowingPath(),

        // Page 2: mouse buttons and directions.
        D{C::Frame2, {}, Kind::Page, kPagePlace, L"  Passo 2: Config. Mouse    "},
        D{C::Picture3, C::Frame2, Kind::Panel, {120, 240, 7455, 4095}}.Showing(QM_BITMAP_MOUSE),
        D{C::Check1, C::Picture3, Kind::CheckBox, {4440, 480, 3015, 255},
         L"Tasto Sinistro                 (Invio)"},
        D{C::Check2, C::Picture3, Kind::CheckBox, {4440, 840, 3015, 255},
         L"Tasto Destro                 (Esc)   "},
        D{C::Check3, C::Picture3, Kind::CheckBox, {4440, 1200, 3015, 255},
         L"Nothing                            (O, U)"},
        D{C::Check4, C::Picture3, Kind::CheckBox, {4440, 1920, 735, 375}, L"  Su"},
        D{C::Check5, C::Picture3, Kind::CheckBox, {4440, 2280, 735, 375}, L"  Giù"},
        D{C::Check6, C::Picture3, Kind::CheckBox, {4440, 2640, 735, 375}, L"  Sx "},
        D{C::Check7, C::Picture3, Kind::CheckBox, {4440, 3000, 855, 375}, L"  Dx  "},
        D{C::Check8, C::Picture3, Kind::CheckBox, {4440, 3720, 2535, 255},
         L"Non inserire il Mouse     "},
        D{C::Label6, C::Picture3, Kind::Label, {4440, 120, 1935, 255}, L"Selezione Tasti Mouse:"},
        D{C::Label7, C::Picture3, Kind::Label, {4440, 1680, 2055, 255}, L"Direzioni Mouse:      "},
        D{C::maintitel, C::Picture3, Kind::Label, {120, 3720, 3255, 255}}.Styled(SS_CENTER),
        D{C::titel, C::Frame2, Kind::Label, {120, 480, 2175, 255}}.Styled(SS_CENTER),

        // Page 3: the mouse power and the test run.
        D{C::Frame3, {}, Kind::Page, kPagePlace, L" Passo 3: Potere Mouse "},
        D{C::Picture4, C::Frame3, Kind::Panel, {120, 240, 7455, 2175}},
        D{C::Image1, C::Picture4, Kind::Picture, {5640, 600, 1845, 1425}}.Showing(QM_BITMAP_POWER),
        D{C::Line1, C::Picture4, Kind::Line, {120, 360, 7080, 30}},
        D{C::tol, C::Picture4, Kind::TextBox, {840, 1440, 495, 195}},
        D{C::HScroll1, C::Picture4, Kind::ScrollBar, {120, 1800, 5415, 255}},
        D{C::Label9, C::Picture4, Kind::Label, {120, 480, 6375, 855},
         L"L'indice di potere decide quanto è sensibile il mouse:\n"
         L"è la distanza in pixel che il puntatore percorre prima\n"
         L"che il gioco riceva una freccia. Il valore di default è 6."},
        D{C::Label10, C::Picture4, Kind::Label, {120, 1440, 855, 255}, L" Potere: "},
        D{C::Label8, C::Picture4, Kind::Label, {120, 120, 7335, 495},
         L"Con la barra scegli la sensibilità del mouse: il valore consigliato è 6."},
        D{C::Picture10, C::Frame3, Kind::Panel, {120, 2520, 7455, 1815}},
        D{C::Label12, C::Picture10, Kind::ClickLabel, {6000, 1200, 1215, 255}, L"Test Game"}.Bordered().Coloured(kDarkGrey),
        D{C::Image2, C::Picture10, Kind::Picture, {-1320, 0, 3720, 6000}}.Showing(QM_BITMAP_TEST_RUN),
        D{C::Label11, C::Picture10, Kind::Label, {1440, 120, 5895, 855},
         L"Con «Test Game» provi subito la sensibilità del mouse.\n"
         L"Nella prova le altre opzioni scelte\npotrebbero non valere."}.Styled(SS_RIGHT),

        // Page 4: the title-menu options, each with its two previews.
        D{C::Frame4, {}, Kind::Page, kPagePlace, L" Passo 4: Opzioni Menù "},
        D{C::Picture5, C::Frame4, Kind::Panel, {120, 240, 7455, 4095}},
        D{C::Frame5, C::Picture5, Kind::Frame, {120, 600, 3375, 1455}, L"Menù:"},
        D{C::Option2, C::Frame5, Kind::OptionButton, {1680, 480, 975, 255}, L"Sotto"}.Styled(WS_GROUP),
        D{C::Option1, C::Frame5, Kind::OptionButton, {1680, 840, 1095, 255}, L"Al centro   "},
        D{C::Image12, C::Frame5, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_MENU_BOTTOM),
        D{C::Image11, C::Frame5, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_MENU_CENTRED),
        D{C::Frame6, C::Picture5, Kind::Frame, {3600, 600, 3735, 1455}, L"Scelte: "},
        D{C::Option4, C::Frame6, Kind::OptionButton, {1680, 480, 1695, 255}, L"Non Scambiare    "}.Styled(WS_GROUP),
        D{C::Option3, C::Frame6, Kind::OptionButton, {1680, 720, 1935, 495},
         L"Scambiare Load con Exit  "},
        D{C::Image99, C::Frame6, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_ORDER_NORMAL),
        D{C::Image10, C::Frame6, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_ORDER_SWAPPED),
        D{C::Frame7, C::Picture5, Kind::Frame, {120, 2160, 3375, 1455}, L"Logo: "},
        D{C::Option5, C::Frame7, Kind::OptionButton, {1680, 480, 1575, 255}, L"Tutte le 3 img "}.Styled(WS_GROUP),
        D{C::Option8, C::Frame7, Kind::OptionButton, {1680, 840, 1455, 195}, L"Saltare     ",
         L"Logos erscheinen im Ladescreen nach dem man Escape drückt"},
        D{C::Image9, C::Frame7, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_LOGOS_SHOWN),
        D{C::Image8, C::Frame7, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_LOGOS_SKIPPED),
        D{C::Frame8, C::Picture5, Kind::Frame, {3600, 2160, 3735, 1455}, L"Load: "},
        D{C::Frame13, C::Frame8, Kind::Panel, {1560, 120, 2055, 1215}},
        D{C::Option13, C::Frame13, Kind::OptionButton, {120, 360, 1335, 255}, L"Normal"}.Styled(WS_GROUP),
        D{C::Option12, C::Frame13, Kind::OptionButton, {120, 720, 2055, 255},
         L"Load come lo Start    "},
        D{C::Image6, C::Frame8, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_START_TITLE),
        D{C::Image7, C::Frame8, Kind::Picture, kPreviewPlace}.Bordered().Showing(QM_BITMAP_START_LOAD),
        D{C::Label15, C::Picture5, Kind::ClickLabel, {120, 3720, 1935, 255},
         L"  Opzioni di Default  "}.Bordered(),
        D{C::Check11, C::Picture5, Kind::CheckBox, {5040, 3720, 2295, 255},
         L"Nessuna opzione Menù    "},
        D{C::Label14, C::Picture5, Kind::Label, {120, 120, 7215, 735},
         L"Scegli come si comporta il menù del titolo: ogni immagine ne mostra l'effetto."},

        // Page 5: the start logo.
        D{C::Frame9, {}, Kind::Page, kPagePlace, L"Passo 5: Start Logo "},
        D{C::Picture11, C::Frame9, Kind::Panel, {120, 240, 7455, 2175}},
        D{C::Picture12, C::Picture11, Kind::Panel, {120, 240, 2295, 1455}},
        D{C::Image4, C::Picture12, Kind::Picture, {0, 0, 2240, 1390}},
        D{C::Label17, C::Picture11, Kind::ClickLabel, {120, 1800, 1095, 255}, L"scegli logo"}.Bordered(),
        D{C::Check10, C::Picture11, Kind::CheckBox, {1560, 1750, 735, 375}, L"Bord"},
        D{C::Label16, C::Picture11, Kind::Label, {2520, 240, 4695, 495},
         L"Un logo di avvio è un'immagine che appare prima che parta il runtime del gioco."},
        D{C::Label20, C::Picture11, Kind::Label, {2520, 840, 4815, 615},
         L"L'immagine viene mostrata sul desktop come schermata di caricamento, "
         L"prima che il gioco si avvii."}.Styled(SS_CENTER),
        D{C::Picture13, C::Frame9, Kind::Panel, {120, 2520, 7455, 1815}},
        D{C::Check9, C::Picture13, Kind::CheckBox, {120, 120, 1935, 375}, L"Nessun logo        "},
        D{C::Label19, C::Picture13, Kind::ClickLabel, {120, 1440, 975, 255}, L"[ Start Game ]"},
        D{C::Image3, C::Picture13, Kind::Picture, {5640, 360, 1785, 1410}}.Showing(QM_BITMAP_START_LOGO),
        D{C::Label18, C::Picture13, Kind::Label, {120, 840, 4815, 495},
         L"Puoi provare il logo qui sotto con «[ Start Game ]»."},

        // Page 6: the install.
        D{C::Frame10, {}, Kind::Page, kPagePlace, L" Passo 6: Fine del Wizard"},
        D{C::Picture14, C::Frame10, Kind::Panel, {120, 240, 7455, 4095}},
        D{C::Frame12, C::Picture14, Kind::Frame, {120, 120, 7095, 2295}, L"Installazione Finale:   "},
        D{C::Label23, C::Frame12, Kind::ClickLabel, {120, 1320, 1215, 255},
         L"[- Installazione -]"}.Coloured(kDarkBlue),
        D{C::Picture15, C::Frame12, Kind::Panel, {0, 2040, 7095, 255}},
        D{C::Image5, C::Frame12, Kind::Picture, {4560, 120, 2490, 3225}}.Showing(QM_BITMAP_INSTALL),
        // "Status:" reaches under the start of the status text: made first, the text lies
        // above it, and the caption leaves that part unpainted.
        D{C::Status, C::Frame12, Kind::Label, {720, 1800, 4215, 255}},
        D{C::Label24, C::Frame12, Kind::Label, {120, 1800, 855, 255}, L"Status:"}.Styled(
            WS_CLIPSIBLINGS),
        D{C::Label22, C::Frame12, Kind::Label, {120, 360, 4575, 975},
         L"Premi «[- Installazione -]» qui sotto\nper applicare al tuo progetto\n"
         L"tutte le opzioni scelte."},
        D{C::Frame11, C::Picture14, Kind::Frame, {120, 2520, 7095, 1455}, L"  Finale:  "},
        D{C::Label21, C::Frame11, Kind::Label, {360, 240, 6495, 1095},
         L"Grazie per aver usato Quillmark!\nBuon divertimento con il tuo gioco."}.Styled(SS_CENTER),

        // Below the pages.
        D{C::back, {}, Kind::Button, {4080, 4680, 1095, 300}, L"&Indiet", L"Schritt zurück"},
        D{C::forw, {}, Kind::Button, {5280, 4680, 1215, 300}, L"&Avanti", L"Schritt weiter"}.Styled(BS_DEFPUSHBUTTON),
        D{C::exit, {}, Kind::Button, {6600, 4680, 1215, 300}, L"&Esci", L"Programm beenden"},
        D{C::Label1, {}, Kind::Label, {120, 4680, 3375, 255},
         L"Quillmark · a cura del team Quillmark",
         L"Quillmark: idea, codice e immagini del team Quillmark"},
    };
    return designs;
}

// Bottom to top, as the pages are stacked.
constexpr std::array kPagesBottomUp = {C::Frame1, C::Frame2, C::Frame3,
                                       C::Frame4, C::Frame9, C::Frame10};

struct WindowClass {
    const wchar_t* name;
    DWORD style;
};

WindowClass ClassOf(Kind kind) {
    switch (kind) {
        case Kind::Label: return {L"STATIC", SS_NOPREFIX};
        case Kind::Line: return {L"STATIC", SS_ETCHEDHORZ};
        case Kind::ClickLabel: return {L"BUTTON", BS_OWNERDRAW | WS_TABSTOP};
        case Kind::Button: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP};
        // Not the automatic kinds: the model decides what a click changes.
        case Kind::CheckBox: return {L"BUTTON", BS_CHECKBOX | BS_MULTILINE | WS_TABSTOP};
        case Kind::OptionButton: return {L"BUTTON", BS_RADIOBUTTON | BS_MULTILINE | WS_TABSTOP};
        case Kind::TextBox: return {L"EDIT", ES_READONLY | ES_CENTER};
        case Kind::ScrollBar: return {L"SCROLLBAR", SBS_HORZ | WS_TABSTOP};
        default: return {nullptr, 0};  // the panel and picture classes registered here
    }
}

// A caption of one line that the system's font makes wider than its box would be cut
// off: the box grows to the right to hold it. `measuring` is a memory DC that one pass
// over the controls shares.
void FitCaption(HWND control, Kind kind, int dpi, HDC measuring) {
    const std::wstring caption = ui::GetText(control);
    if (caption.empty() || caption.find(L'\n') != std::wstring::npos) return;
    RECT box{};
    GetClientRect(control, &box);
    TEXTMETRICW metrics{};
    SIZE text{};
    {
        const ui::Selection font(
            measuring, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        GetTextMetricsW(measuring, &metrics);
        GetTextExtentPoint32W(measuring, caption.c_str(), static_cast<int>(caption.size()), &text);
    }
    if (box.bottom >= 2 * metrics.tmHeight) return;  // room for a second line
    int needed = text.cx + metrics.tmAveCharWidth;
    if (kind == Kind::CheckBox || kind == Kind::OptionButton)
        needed += ui::SystemMetric(SM_CXMENUCHECK, dpi) + metrics.tmAveCharWidth;
    if (needed <= box.right) return;
    RECT place{};
    GetWindowRect(control, &place);
    SetWindowPos(control, nullptr, 0, 0, needed, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring TextOf(const WizardModel& model, Control control) {
    // The title is the ini's bytes in the system's code page; everything else is UTF-8.
    if (control == Control::maintitel) return WidenAnsi(model.GameTitle());
    return Widen(model[control].text);
}

bool Shown(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE; }

bool HasCaption(Kind kind) {
    return kind != Kind::Page && kind != Kind::Panel && kind != Kind::Frame &&
           kind != Kind::Picture;
}

}  // namespace

MainWindow::MainWindow(WizardModel& model)
    : model_(model),
      boxes_([this] { Refresh(); }),
      chooser_(model, boxes_, [this] { Refresh(); }) {}

HWND MainWindow::ControlWindow(Control control) const {
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : found->second;
}

void MainWindow::OnClick(Control control, ClickAction action) {
    clickActions_[control] = std::move(action);
}

void MainWindow::SetPicturePainter(Control picture, ui::Painter painter) {
    if (HWND window = ControlWindow(picture)) ui::SetPicturePainter(window, painter);
    painters_[picture] = std::move(painter);
}

void MainWindow::Repaint(Control picture) {
    if (HWND window = ControlWindow(picture)) InvalidateRect(window, nullptr, FALSE);
}

bool MainWindow::Create(int showCommand) {
    const RECT place =
        ui::CentredPlaceForClientArea(kClientWidth, kClientHeight, kStyle, 0, scale_);
    if (!CreateOrTell({.windowClass = kWizardWindowClass,
                       .icon = QM_ICON_QUILLMARK,
                       .caption = L"Quillmark",
                       .style = kStyle,
                       .left = place.left,
                       .top = place.top,
                       .width = place.right - place.left,
                       .height = place.bottom - place.top},
                      boxes_))
        return false;
    // The monitor's DPI, which need not be the one the system had when the user logged on,
    // and a frame that Wine draws at another DPI: the window is sized and centred anew.
    scale_ = ui::Scale(ui::WindowDpi(window()));
    const RECT client = ui::ClientRect(window());
    const bool placed = client.right == scale_.px(kClientWidth) &&
                        client.bottom == scale_.px(kClientHeight);
    if (!placed) {
        ui::SizeForClientArea(window(), kClientWidth, kClientHeight, scale_);
        ui::CentreOnScreen(window());
    }
    boxes_.SetOwner(window());
    tahoma_.reset(ui::PointFont(L"Tahoma", 8.25, scale_));
    model_.Load();
    CreateControls(Pages::FirstOnly);
    ShowWindow(window(), showCommand);
    UpdateWindow(window());
    KeepFocusOnTheSeenPage();
    // Most of the start-up time goes into creating controls: the user sees step 1 at
    // once, and the later pages and the tooltip window are made by the first message the
    // window handles, after its first paint and before any input that follows.
    PostMessageW(window(), kBuildLaterPages, 0, 0);
    return true;
}

void MainWindow::CreateControls(Pages pages) {
    const ui::MemoryDc measuring(nullptr);
    for (const ControlDesign& design : Designs()) {
        if (ControlWindow(design.control)) continue;
        const bool laterPage = design.kind == Kind::Page && design.control != Control::Frame1;
        const bool parentMissing = design.parent && !ControlWindow(*design.parent);
        if (pages == Pages::FirstOnly && (laterPage || parentMissing)) continue;
        HWND child = CreateControl(design);
        controls_[design.control] = child;
        designs_[design.control] = &design;
        if (HasCaption(design.kind)) FitCaption(child, design.kind, scale_.dpi(), measuring.get());
        if (design.control == Control::HScroll1)
            SetScrollRange(child, SB_CTL, model_.MinimumPower(), model_.MaximumPower(), FALSE);
        if (auto painter = painters_.find(design.control); painter != painters_.end())
            ui::SetPicturePainter(child, painter->second);
        // Each control shows its state as soon as it exists; a later page is hidden before
        // its controls are made, which makes them much faster.
        RefreshControl(design);
    }
    StackPages();
}

HWND MainWindow::CreateControl(const ControlDesign& design) {
    const WindowClass windowClass = ClassOf(design.kind);
    // A plain label lets the pointer through to the window behind it, and so never
    // tells its tooltip that the pointer is there.
    const DWORD pointer = design.kind == Kind::Label && design.HasTip() ? SS_NOTIFY : 0;
    const ui::ChildSpec spec{
        .parent = design.parent ? ControlWindow(*design.parent) : window(),
        .windowClass = windowClass.name,
        .text = design.caption,
        .id = ControlId(design.control),
        .style = windowClass.style | design.style | pointer | WS_CLIPSIBLINGS,
        .place = design.place,
        .font = design.tahoma ? tahoma_.get() : nullptr};
    switch (design.kind) {
        case Kind::Page:
            return ui::CreatePanel(spec, scale_,
                                   {.background = GetSysColor(COLOR_BTNFACE), .framed = true});
        case Kind::Frame:
            return ui::CreatePanel(spec, scale_, {.framed = true});
        case Kind::Panel:
            return ui::CreatePanel(spec, scale_, {.picture = design.picture});
        case Kind::Picture:
            return ui::CreatePicture(
                spec, scale_, design.picture ? ui::LoadBitmapResource(design.picture) : nullptr);
        default:
            return ui::CreateChild(spec, scale_);
    }
}

// On a monitor of another DPI every control takes its designed place and its font anew
// at that DPI, as when the window was made; the window keeps the corner Windows gives it.
void MainWindow::ChangeDpi(int dpi, const RECT* suggested) {
    scale_ = ui::Scale(dpi);
    ui::SizeForClientArea(window(), kClientWidth, kClientHeight, scale_, suggested);
    ui::GdiObject<HFONT> tahoma(ui::PointFont(L"Tahoma", 8.25, scale_));
    const ui::MemoryDc measuring(nullptr);
    for (const ControlDesign& design : Designs()) {
        const HWND child = ControlWindow(design.control);
        if (!child) continue;  // a later page not built yet is built at the new DPI
        ui::PlaceChild(child, design.place, scale_);
        SendMessageW(child, WM_SETFONT,
                     reinterpret_cast<WPARAM>(design.tahoma ? tahoma.get() : ui::DialogFont(scale_)),
                     FALSE);
        if (HasCaption(design.kind)) FitCaption(child, design.kind, scale_.dpi(), measuring.get());
    }
    // Every frame has its new size and font now.
    for (const auto& [control, child] : controls_) ui::KeepInsideFrame(child);
    tahoma_ = std::move(tahoma);  // the old font is no longer in use
    RedrawWindow(window(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

void MainWindow::AddTooltips() {
    tooltips_ = std::make_unique<ui::Tooltips>(window());
    for (const ControlDesign& design : Designs()) {
        const HWND child = ControlWindow(design.control);
        if (design.tooltip) tooltips_->Add(child, design.tooltip);
        if (!design.tipShowsPath) continue;
        tooltips_->Add(child, L"");
        tooltips_->SetPathText(child, ui::GetText(child));
    }
}

// The pages lie on top of each other in step order, the last step's uppermost, and
// all above the button row (which also puts the page's controls first for Tab).
void MainWindow::StackPages() {
    for (Control page : kPagesBottomUp)
        if (HWND window = ControlWindow(page))
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool MainWindow::TranslateDialogMessage(MSG& message) {
    if (chooser_.IsOpen() && IsDialogMessageW(chooser_.window(), &message)) return true;
    return window() && IsDialogMessageW(window(), &message);
}

LRESULT MainWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case kBuildLaterPages:
            CreateControls(Pages::All);
            AddTooltips();
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(w);
            if (id >= kFirstControlId && id < kFirstControlId + static_cast<int>(kControlCount))
                OnCommand(static_cast<Control>(id - kFirstControlId), HIWORD(w));
            return 0;  // IDCANCEL from Esc lands here too and closes nothing
        }
        case WM_DPICHANGED:
            ChangeDpi(HIWORD(w), reinterpret_cast<const RECT*>(l));
            return 0;
        case DM_GETDEFID:  // Enter means "Avanti"
            return MAKELRESULT(ControlId(Control::forw), DC_HASDEFID);
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(l) == ControlWindow(Control::HScroll1))
                OnScroll(LOWORD(w), static_cast<short>(HIWORD(w)));
            return 0;
        case WM_DRAWITEM:
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
            return TRUE;
        case WM_SETCURSOR:
            OnPointerOver(reinterpret_cast<HWND>(w));
            break;
        case WM_ACTIVATE:
            if (focus_.OnActivate(window, w)) return 0;
            break;
        case WM_CLOSE:
            model_.Close();
            DestroyWindow(window);
            return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

void MainWindow::OnCommand(Control control, int notification) {
    // A label's click (it shares BN_CLICKED's code) is no event of the wizard.
    if (notification != BN_CLICKED || DesignOf(control).kind == Kind::Label) return;
    RunModelEvent(DesignOf(control));
    if (auto action = clickActions_.find(control); action != clickActions_.end() && action->second)
        action->second();
    Refresh();
}

void MainWindow::RunModelEvent(const ControlDesign& design) {
    switch (design.kind) {
        case Kind::CheckBox: model_.ToggleCheck(design.control); return;
        case Kind::OptionButton: model_.SelectOption(design.control); return;
        default: break;
    }
    switch (design.control) {
        case Control::forw: model_.Forward(); break;
        case Control::back: model_.Back(); break;
        case Control::exit: PostMessageW(window(), WM_CLOSE, 0, 0); break;
        case Control::browse: chooser_.Open(window()); break;
        default: break;
    }
}

void MainWindow::OnScroll(int request, int thumbPosition) {
    const int power = model_.Power();
    switch (request) {
        case SB_LINELEFT:
        case SB_PAGELEFT: model_.SetPower(power - 1); break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT: model_.SetPower(power + 1); break;
        case SB_LEFT: model_.SetPower(model_.MinimumPower()); break;
        case SB_RIGHT: model_.SetPower(model_.MaximumPower()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: model_.SetPower(thumbPosition); break;
        default: return;
    }
    Refresh();
}

// The labels on Picture2 are part of its surface, as far as the pointer goes.
void MainWindow::OnPointerOver(HWND child) {
    HWND panel = ControlWindow(Control::Picture2);
    if (child == ControlWindow(Control::browse)) {
        model_.PointerOverBrowse();
    } else if (child == panel || GetParent(child) == panel) {
        model_.PointerOverBrowsePanel();
    } else {
        return;
    }
    Refresh();
}

COLORREF MainWindow::TextColour(const ControlDesign& design) const {
    return design.textColour.value_or(model_[design.control].textColour);
}

void MainWindow::DrawItem(const DRAWITEMSTRUCT& item) {
    const int index = static_cast<int>(item.CtlID) - kFirstControlId;
    if (index < 0 || index >= static_cast<int>(kControlCount)) return;
    const ControlDesign& design = DesignOf(static_cast<Control>(index));
    if (item.CtlType == ODT_STATIC)
        ui::DrawPathLabel(item, TextColour(design));
    else if (item.CtlType == ODT_BUTTON)
        ui::DrawLabelButton(item, TextColour(design), design.border);
}

void MainWindow::Refresh() {
    if (!window()) return;
    if (!model_.FolderChoosable()) chooser_.Close();
    for (const ControlDesign& design : Designs()) RefreshControl(design);
    KeepFocusOnTheSeenPage();
}

void MainWindow::RefreshControl(const ControlDesign& design) {
    HWND child = ControlWindow(design.control);
    if (!child) return;  // a later page not built yet
    const ControlState& state = model_[design.control];
    // Only the page the user sees is shown at all, so Tab never reaches a covered one.
    const bool visible =
        design.kind == Kind::Page ? design.control == model_.VisiblePage() : state.visible;
    if (Shown(child) != visible) ShowWindow(child, visible ? SW_SHOWNA : SW_HIDE);
    if (static_cast<bool>(IsWindowEnabled(child)) != state.enabled) EnableWindow(child, state.enabled);
    switch (design.kind) {
        case Kind::CheckBox:
        case Kind::OptionButton: {
            const WPARAM check = state.value ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageW(child, BM_GETCHECK, 0, 0)) != check)
                SendMessageW(child, BM_SETCHECK, check, 0);
            break;
        }
        case Kind::ScrollBar:
            if (GetScrollPos(child, SB_CTL) != state.value) SetScrollPos(child, SB_CTL, state.value, TRUE);
            break;
        case Kind::Picture:
            ui::SetPictureBorder(child, design.border || state.border);
            break;
        case Kind::ClickLabel: {
            const COLORREF colour = TextColour(design);
            auto shown = shownColours_.find(design.control);
            if (shown == shownColours_.end() || shown->second != colour) {
                shownColours_[design.control] = colour;
                InvalidateRect(child, nullptr, FALSE);
            }
            break;
        }
        default:
            break;
    }
    if (std::find(kModelTexts.begin(), kModelTexts.end(), design.control) != kModelTexts.end())
        SetModelText(design, child);
}

void MainWindow::SetModelText(const ControlDesign& design, HWND child) {
    const std::wstring text = TextOf(model_, design.control);
    if (text == ui::GetText(child)) return;
    ui::SetText(child, text);
    if (design.tipShowsPath && tooltips_) tooltips_->SetPathText(child, text);
}

// A page change or a disabled button can take the focus away; it goes to the first
// control of the page then, as in a dialog.
void MainWindow::KeepFocusOnTheSeenPage() {
    if (GetActiveWindow() != window()) return;
    HWND focus = GetFocus();
    if (focus && focus != window() && IsWindowVisible(focus) && IsWindowEnabled(focus)) return;
    if (HWND first = GetNextDlgTabItem(window(), nullptr, FALSE)) SetFocus(first);
}

}  // namespace qm::wizard
