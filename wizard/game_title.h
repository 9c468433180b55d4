// The game's title as it stands in the game's ini file, read by the wizard.
#pragma once

#include <string>

namespace qm::wizard {

// An ini that begins exactly "[RPG_RT]" CR LF "GameTitle=" holds the title from its 21st
// byte up to the first CR LF. Any other ini is read as the runtime reads its caption: the
// GameTitle key of the [RPG_RT] section, letter case ignored; without that key, again from
// the 21st byte. Fewer than 21 bytes and no key leave nothing to read. The bytes are
// kept as they stand (the runtime shows them in the system's code page).
bool ExtractGameTitle(const std::string& iniContent, std::string& title);

}  // namespace qm::wizard
