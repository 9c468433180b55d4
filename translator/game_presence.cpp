#include "translator/game_presence.h"

namespace qm::translator {
namespace {

// At most four looks a second while the game is behind.
constexpr unsigned kRestingLookMilliseconds = 250;

}  // namespace

bool GameInFront(std::uint32_t gameProcess, const ForegroundWindow& foreground) {
    return gameProcess != 0 && foreground.processId == gameProcess && !foreground.minimised;
}

bool NeedsTheFront(const Action& action) { return action.kind != Action::Kind::KeyUp; }

Cadence CadenceFor(bool gameInFront) {
    if (gameInFront) return {kTickMilliseconds, kTickMilliseconds, 0, false};
    return {0, 0, kRestingLookMilliseconds, true};
}

}  // namespace qm::translator
