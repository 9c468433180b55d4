// Whether the game is there for the layer: the game is the process the host started and
// every process it started, and it is in the foreground when the foreground window belongs to one
// of them and is not minimised. A window of another process never counts, whatever its
// caption.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "translator/mouse_translator.h"

namespace qm::translator {

// One entry of the system's process list.
struct ProcessEntry {
    std::uint32_t id = 0;
    std::uint32_t parentId = 0;
};
using ProcessList = std::function<std::vector<ProcessEntry>()>;

// The game's processes: the started one and those found to descend from it. A runtime may
// start itself again and leave its window to the child.
class GameProcesses {
public:
    // `started` 0: the game has not been started yet.
    void Follow(std::uint32_t started);
    std::uint32_t started() const { return started_; }
    // Whether the process is one of the game's. The process list is taken only for a
    // process that was not in the last list, so the windows of known processes cost none.
    bool Owns(std::uint32_t process, const ProcessList& listProcesses);

private:
    void Sort(const std::vector<ProcessEntry>& processes);
    bool DescendsFromTheGame(std::uint32_t process,
                             const std::vector<ProcessEntry>& processes) const;

    std::uint32_t started_ = 0;
    std::vector<std::uint32_t> owned_;
    std::vector<std::uint32_t> foreign_;  // the other processes of the last list
};

// What the host sees of the foreground window.
struct ForegroundWindow {
    bool ofTheGame = false;   // it belongs to one of the game's processes
    bool minimised = false;   // a minimised window may keep the foreground
};

bool GameInForeground(const ForegroundWindow& foreground);

// Wraps the host's sink: a key-down or a press goes out only while, at that very moment,
// the game is the foreground window and the player holds no modifier (a tick's poll may be
// out of date by then); a release always goes out, so that none is left held.
ActionSink GuardedSink(ActionSink send, std::function<bool()> gameInForeground, KeyQuery keyDown);

// The host's cadence. While the game is in the foreground one 50 ms timer runs the sample tick and
// then the action tick. Behind it, once a tick has let go of the arrow, the layer idles: no
// tick, a WinEvent hook for a new foreground window, and a slow poll for what no event
// tells (a game restored from its minimised state keeps the foreground it had).
struct Cadence {
    unsigned tickMilliseconds = 0;  // 0: the tick does not run
    unsigned pollMilliseconds = 0;
    bool watchesForeground = false;
    bool operator==(const Cadence&) const = default;
};

// Asked after each tick, at each poll and at each foreground event while idle.
Cadence CadenceFor(bool gameInForeground);

}  // namespace qm::translator
