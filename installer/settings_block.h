// The settings block at the end of an installed Launcher file: a tagged byte array
// holding one property bag, and a 4-byte trailer naming where the block begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/mouse_settings.h"
#include "installer/property_bag.h"
#include "logo/picture.h"
#include "platform/os/files.h"

namespace qm {

// The start logo the Launcher shows, with or without a frame.
struct LauncherLogo {
    Picture picture;
    bool framed = false;
};

// What the Launcher is told; a part left out is not written.
struct LauncherSettings {
    std::optional<translator::MouseSettings> mouse;
    std::string title;
    std::optional<LauncherLogo> logo;
};

// The six flags as "1"/"0", then the power in decimal: "1111116".
std::string MausText(const translator::MouseFlags& flags, int power);

// The entries "Maus" (with a mouse), "Title", and "Picture" and "Image" (with a logo).
PropertyBag BuildSettingsBag(const LauncherSettings& settings);

// Writes the block over the file's last byte (1-based position L of an L-byte file).
void AppendSettingsBlock(Bytes& file, const PropertyBag& bag);

// The bag of the block that the trailer points to; an empty bag when none can be read.
// Pictures left packed point into `file`.
PropertyBag ParseSettingsBlock(const Bytes& file,
                               PropertyBag::Pictures pictures = PropertyBag::Pictures::Unpack);
PropertyBag ReadSettingsBlock(const std::string& path);

}  // namespace qm
