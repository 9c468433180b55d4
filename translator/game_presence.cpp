#include "translator/game_presence.h"

#include <algorithm>

namespace qm::translator {
namespace {

// At most four polls a second while the game is behind.
constexpr unsigned kIdlePollMilliseconds = 250;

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
    foreign_.clear();
    if (started) owned_.push_back(started);
}

bool GameProcesses::Owns(std::uint32_t process, const ProcessList& listProcesses) {
    if (!started_ || !process) return false;
    if (Contains(owned_, process)) return true;
    if (Contains(foreign_, process)) return false;
    Sort(listProcesses());
    return Contains(owned_, process);
}

// Every listed process is the game's or foreign: a process is asked about again only once
// it is new, and a window of any other needs no list.
void GameProcesses::Sort(const std::vector<ProcessEntry>& processes) {
    owned_.assign(1, started_);
    foreign_.clear();
    for (const ProcessEntry& entry : processes) {
        if (entry.id == started_) continue;
        if (DescendsFromTheGame(entry.id, processes))
            owned_.push_back(entry.id);
        else
            foreign_.push_back(entry.id);
    }
}

bool GameProcesses::DescendsFromTheGame(std::uint32_t process,
                                        const std::vector<ProcessEntry>& processes) const {
    // Up the parents, at most once round the list: a parent's id the system gave again
    // to a younger process may close a loop.
    std::uint32_t ancestor = process;
    for (std::size_t step = 0; step <= processes.size() && ancestor; ++step) {
        ancestor = ParentOf(ancestor, processes);
        if (ancestor == process) return false;
        if (ancestor == started_) return true;
    }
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
    return {0, kIdlePollMilliseconds, true};
}

}  // namespace qm::translator
