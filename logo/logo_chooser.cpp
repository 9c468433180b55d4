#include "logo/logo_chooser.h"

namespace qm {

ChosenLogo ChooseLogo(FileDialog& dialog, MessageBoxes& boxes, const EventPump& pump,
                      const std::string& initialPath) {
    // Each failed file asks again; a loop in place of nesting one run in the other.
    for (;;) {
        ChosenLogo chosen{OpenFile(dialog, kLogoFilter, initialPath), {}};
        PictureFault fault = PictureFault::None;
        if (chosen.path.empty() || LoadPictureFile(chosen.path, chosen.picture, &fault)) return chosen;
        pump();
        boxes.Show(fault == PictureFault::TooLarge ? kPictureTooLargeText : "Ungültiges Format",
                   " Fehler", MessageIcon::Critical, MessageButtons::Ok);
    }
}

}  // namespace qm
