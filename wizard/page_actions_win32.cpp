#include "wizard/page_actions_win32.h"

#include "installer/menu_patcher.h"
#include "launcher/logo_layout.h"
#include "logo/logo_chooser.h"
#include "platform/process_win32.h"
#include "platform/resource_win32.h"

namespace qm::wizard {

PageActions::PageActions(WizardModel& model, MainWindow& window)
    : model_(model),
      window_(window),
      dialog_(window.window()),
      install_(model, boxes_, [this] { ShowChanges(); }, &ReadCustomResource),
      testRun_(model, boxes_) {
    boxes_.SetOwner(window.window());
    window_.OnClick(Control::Label15, [this] { DetectMenus(); });
    window_.OnClick(Control::Label17, [this] { ChooseLogo(); });
    window_.OnClick(Control::Label12, [this] { testRun_.Show(); });
    window_.OnClick(Control::Label23, [this] { install_.Run(); });
    window_.SetPicturePainter(Control::Image4,
                              [this](HDC dc, const RECT& area) { PaintLogo(dc, area); });
}

// The window shows what changed so far, then queued events run: the pauses between
// the stages of a long action.
void PageActions::ShowChanges() {
    window_.Refresh();
    LetPendingEventsRun();
}

void PageActions::DetectMenus() {
    FileError failure;
    if (!DetectMenuOptions(model_, &failure))
        boxes_.Show("Die Laufzeitdatei konnte nicht gelesen werden:\r\n" +
                        model_.TargetRuntimePath() + "\r\n" + failure.description,
                    " Fehler", MessageIcon::Critical, MessageButtons::Ok);
}

void PageActions::ChooseLogo() {
    qm::ChooseLogo(model_, dialog_, boxes_, [this] { ShowChanges(); });
}

// The logo as Image4 shows it: stretched over the whole picture.
void PageActions::PaintLogo(HDC dc, const RECT& area) const {
    const Picture& logo = model_.LogoPicture();
    if (logo.empty()) return;
    const std::vector<std::uint8_t> pixels =
        launcher::ComposeOverBackground(logo, GetSysColor(COLOR_WINDOW));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = logo.width;
    info.bmiHeader.biHeight = -logo.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0,
                  logo.width, logo.height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace qm::wizard
