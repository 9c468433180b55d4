// The settings block at the end of an installed Launcher file: a tagged byte array
// holding one property bag, and a 4-byte trailer naming where the block begins.
#pragma once

#include <cstdint>
#include <string>

#include "installer/property_bag.h"
#include "logo/picture.h"
#include "platform/files.h"
#include "wizard/wizard_model.h"

namespace qm {

// The six captured flags as "1"/"0", then the power in decimal: "1111116".
std::string MausText(const wizard::MouseFlags& flags, int power);

// The entries "Maus", "Title", "Picture" and "Image" as the wizard state calls for them.
// `logo` is the picture that Image4 holds.
PropertyBag BuildSettingsBag(const wizard::WizardModel& wizard, const Picture& logo);

// Writes the block over the file's last byte (1-based position L of an L-byte file).
void AppendSettingsBlock(Bytes& file, const PropertyBag& bag);
bool AppendSettingsBlock(const std::string& path, const PropertyBag& bag,
                         FileError* error = nullptr);

// The bag of the block that the trailer points to; an empty bag when none can be read.
PropertyBag ParseSettingsBlock(const Bytes& file);
PropertyBag ReadSettingsBlock(const std::string& path);

}  // namespace qm
