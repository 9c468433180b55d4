#include "logo/logo_chooser.h"

#include "logo/picture.h"

namespace qm {

using wizard::Control;

void ChooseLogo(wizard::WizardModel& wizard, FileDialog& dialog, MessageBoxes& boxes,
                const EventPump& pump) {
    // Each failed file asks again; a loop in place of nesting one run in the other.
    for (;;) {
        wizard.SetLogoChoice(OpenFile(dialog, kLogoFilter, wizard.LogoPath()));
        if (wizard.LogoChoice().empty()) return;
        Picture picture;
        if (LoadPictureFile(wizard.LogoChoice(), picture)) {
            wizard.SetLogoPicture(std::move(picture));
            wizard.SetEnabled(Control::Check10, true);
            wizard.SetCheck(Control::Check9, 0);
            wizard.SetLogoPath(wizard.LogoChoice());
            return;
        }
        pump();
        boxes.Show("Ungültiges Format", " Fehler", MessageIcon::Critical, MessageButtons::Ok);
    }
}

}  // namespace qm
