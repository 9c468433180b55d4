// Whether the game is there for the layer: the game is the process the host started, and
// it is in front when the foreground window is one of its own and not minimised. A window
// of another process never counts, whatever its caption.
#pragma once

#include <cstdint>

#include "translator/mouse_translator.h"

namespace qm::translator {

// What the host sees of the foreground window.
struct ForegroundWindow {
    std::uint32_t processId = 0;  // 0: there is none
    bool minimised = false;       // a minimised window may keep the front
};

// `gameProcess` 0: the game has not been started yet.
bool GameInFront(std::uint32_t gameProcess, const ForegroundWindow& foreground);

// Whether the front is asked again right before the action goes out: a key-down or a press
// goes out only while the game is in front at that moment; a release always, so that none
// is left held.
bool NeedsTheFront(const Action& action);

// The host's cadence. While the game is in front both ticks run every 50 ms. Behind it,
// once an action tick has let go of the arrows, the layer rests: no tick, a watch on the
// system's news of a new foreground window, and a slow look for what the system does not
// tell (a game restored from its minimised state keeps the front it had).
struct Cadence {
    unsigned sampleMilliseconds = 0;  // 0: the tick does not run
    unsigned actionMilliseconds = 0;
    unsigned lookMilliseconds = 0;
    bool watchesForeground = false;
    bool operator==(const Cadence&) const = default;
};

// Asked after each action tick and at each look while resting.
Cadence CadenceFor(bool gameInFront);

}  // namespace qm::translator
