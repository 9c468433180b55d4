// The game's title as it stands in the game's ini file, read by the wizard.
#pragma once

#include <string>

namespace qm::wizard {

// The title as the runtime reads its caption, with the profile functions: the GameTitle
// key of the first [RPG_RT] section, letter case ignored, blanks around it and one pair
// of quotes taken off. The bytes are kept as they stand (the runtime shows them in the
// system's code page); after a byte-order mark the file is UTF-8 or UTF-16 (little- or
// big-endian), and the title comes in the system's code page as the profile functions give
// it. Blanks around the section's name do not count. Without the key there is no title.
bool ExtractGameTitle(const std::string& iniContent, std::string& title);

}  // namespace qm::wizard
