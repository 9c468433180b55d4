// Step 5's logo choice: the click on "scegli logo" and the picture it ends with.
#pragma once

#include <string>

#include "logo/open_file.h"
#include "logo/picture.h"
#include "platform/os/event_pump.h"
#include "platform/os/message_box.h"

namespace qm {

inline constexpr const char* kLogoFilter = "Bilddateien|*.jpg;*.gif;*.bmp;*.jpeg";
inline constexpr const char* kPictureTooLargeText = "Das Bild ist zu groß (höchstens 4096 x 4096 Pixel).";

// The file the user chose last and, when it loaded, its picture. An empty path: the
// dialog was cancelled.
struct ChosenLogo {
    std::string path;
    Picture picture;
};

// Asks for a picture, starting at `initialPath`, until one loads or the user cancels; a
// file that does not load is reported and the dialog opens again.
ChosenLogo ChooseLogo(FileDialog& dialog, MessageBoxes& boxes, const EventPump& pump,
                      const std::string& initialPath);

}  // namespace qm
