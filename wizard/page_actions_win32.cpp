#include "wizard/page_actions_win32.h"

#include "logo/logo_layout.h"
#include "logo/picture_drawing_win32.h"
#include "platform/os/process_win32.h"
#include "platform/os/resource_win32.h"

namespace qm::wizard {

PageActions::PageActions(WizardModel& model, MainWindow& window)
    : model_(model),
      window_(window),
      boxes_(window.boxes()),
      dialog_(window.window()),
      install_(model, boxes_, [this] { ShowChanges(); }, &ReadCustomResource),
      testRun_(model, boxes_, window.window()),
      preview_(model, boxes_) {
    window_.OnClick(Control::Label15, [this] { DetectMenus(); });
    window_.OnClick(Control::Label17, [this] { ChooseLogo(); });
    window_.OnClick(Control::Label12, [this] { testRun_.Show(); });
    window_.OnClick(Control::Label19, [this] { preview_.Open(); });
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
    switch (DetectMenuOptions(model_, &failure)) {
    case MenuOutcome::Done:
        break;
    case MenuOutcome::SpotsMissing:
        window_.Refresh();  // the groups that were found show their state behind the box
        boxes_.Show(kMenuSpotsMissingMessage, " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        break;
    case MenuOutcome::Failed:
        boxes_.Show("Die Laufzeitdatei konnte nicht gelesen werden:\r\n" +
                        model_.TargetRuntimePath() + "\r\n" + failure.description,
                    " Fehler", MessageIcon::Critical, MessageButtons::Ok);
        break;
    }
}

void PageActions::ChooseLogo() {
    wizard::ChooseLogo(model_, dialog_, boxes_, [this] { ShowChanges(); });
    // The thumbnail shows the model's picture; a visible one does not repaint by itself.
    window_.Repaint(Control::Image4);
}

// The logo as Image4 shows it: stretched over the whole picture.
void PageActions::PaintLogo(HDC dc, const RECT& area) const {
    const Picture& logo = model_.LogoPicture();
    if (logo.empty()) return;
    DrawPicturePixels(dc, area, logo, ComposeOverBackground(logo, GetSysColor(COLOR_WINDOW)));
}

}  // namespace qm::wizard
