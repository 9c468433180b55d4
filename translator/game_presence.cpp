#include "translator/game_presence.h"

#include <algorithm>

namespace qm::translator {
namespace {

// At most four polls a second while the game is behind.
constexpr unsigned kRestingPollMilliseconds = 250;

bool Contains(const std::vector<std::uint32_t>& ids, std::uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::uint32_t ParentOf(std::uint32_t process, const std::vector<ProcessEntry>& processes) {
    for (const ProcessEntry& entry : processes)
        if (entry.id == process) return entry.parentId;
    return 0;
}

}  // namespace

void GameProcesses::Follow(std::uint32_t started) {
    started_ = started;
    owned_.clear();
    if (started) owned_.push_back(started);
    lastForeign_ = 0;
}

bool GameProcesses::Owns(std::uint32_t process, const ProcessList& listProcesses) {
    if (!started_ || !process) return false;
    if (Contains(owned_, process)) return true;
    if (process == lastForeign_) return false;
    const std::vector<ProcessEntry> processes = listProcesses();
    // Up the parents, at most once round the list: a parent's id the system gave again
    // to a younger process may close a loop.
    std::uint32_t ancestor = process;
    for (std::size_t step = 0; step <= processes.size() && ancestor; ++step) {
        ancestor = ParentOf(ancestor, processes);
        if (ancestor == process) break;
        if (Contains(owned_, ancestor)) {
            owned_.push_back(process);
            return true;
        }
    }
    lastForeign_ = process;
    return false;
}

bool GameInForeground(const ForegroundWindow& foreground) {
    return foreground.ofTheGame && !foreground.minimised;
}

ActionSink GuardedSink(ActionSink send, std::function<bool()> gameInForeground, KeyQuery keyDown) {
    return [send = std::move(send), gameInForeground = std::move(gameInForeground),
            keyDown = std::move(keyDown)](const Action& action) {
        if (action.kind != Action::Kind::KeyUp && (ModifierHeld(keyDown) || !gameInForeground()))
            return;
        send(action);
    };
}

Cadence CadenceFor(bool gameInForeground) {
    if (gameInForeground) return {kTickMilliseconds, 0, false};
    return {0, kRestingPollMilliseconds, true};
}

}  // namespace qm::translator
