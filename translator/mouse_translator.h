// The mouse translator: cursor motion becomes arrow keys, the left and right buttons
// become Enter and Escape. Both ticks know no system: the host samples the cursor, looks at
// the game window, answers the button queries and carries out each action as it comes.
#pragma once

#include <functional>
#include <optional>

#include "common/mouse_settings.h"

namespace qm::translator {

// What the last sample made of the motion since the one before it.
enum DirectionCode : int {
    kNoDirection = 0,
    kLeft = 1,
    kRight = 2,
    kUp = 3,
    kDown = 4,
    kStill = 5,  // the cursor stood exactly where it stood before
};

// Virtual-key codes and the key-up flag, as the system defines them.
inline constexpr int kLeftKey = 37;
inline constexpr int kUpKey = 38;
inline constexpr int kRightKey = 39;
inline constexpr int kDownKey = 40;
inline constexpr int kEnterKey = 13;
inline constexpr int kEscapeKey = 27;
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr unsigned kKeyUpFlag = 2;

inline constexpr unsigned kTickMilliseconds = 50;
// Enter and Escape are held this long, and the thread pauses as long after the release.
inline constexpr unsigned kPressHoldMilliseconds = 25;
inline constexpr unsigned kPressPauseMilliseconds = 25;
inline constexpr int kRestoreShowCommand = 9;

struct CursorPosition {
    int x = 0;
    int y = 0;
    bool operator==(const CursorPosition&) const = default;
};

// The cursor is held inside this box on both axes, counted from the top-left corner of the
// game window's client area; leaving it puts it back at the centre.
inline constexpr int kBoxLow = 8;
inline constexpr int kBoxHigh = 192;
inline constexpr CursorPosition kRecentrePoint{100, 100};

// The translator's whole state; a host starts it zeroed.
struct MouseTranslator {
    CursorPosition lastPosition;
    int directionCode = kNoDirection;      // written only by SampleTick
    int previousDirection = kNoDirection;  // the code ActionTick last acted on
    // The last sample found the game behind another program: the next one in front takes
    // the cursor as it then stands. Written only by SampleTick.
    bool sampledBehind = false;
    // The last action tick acted on the game in front. Written only by ActionTick.
    bool acting = false;
    // The wheel's turn not yet sent, in the system's units: a notch is kWheelNotch, away
    // from the player counts up. Written by NoteWheel, taken a notch a tick by ActionTick.
    int wheelTurn = 0;
    bool operator==(const MouseTranslator&) const = default;
};

// One notch of the mouse wheel, as the system counts a turn.
inline constexpr int kWheelNotch = 120;

// The game window as the host found it for one tick. The layer acts only while the game
// is the foreground window: keys then reach the game and no other program, and the box
// lies over the game, so the player's clicks land on it.
struct GameWindow {
    bool inFront = false;         // the foreground window is the game's, and not minimised
    CursorPosition clientOrigin;  // its client area's top-left corner, in the game's pixels
};

struct SampleResult {
    MouseTranslator translator;
    std::optional<CursorPosition> moveCursorTo;
};
SampleResult SampleTick(const MouseTranslator& translator, const MouseSettings& settings,
                        CursorPosition cursor, const GameWindow& game);

// Where the cursor really stands after the host moved it: the move may not have taken (the
// pointer over a window the system does not own), and the next motion counts from here.
MouseTranslator NoteCursorAfterMove(const MouseTranslator& translator, CursorPosition actual);

// A turn of the wheel while the game is in front, in the system's units.
MouseTranslator NoteWheel(const MouseTranslator& translator, int turn);

struct Action {
    enum class Kind {
        KeyDown,
        KeyUp,
        // Enter or Escape for the game window: look it up again, restore it and, when it
        // is there, hold the key and pause.
        Press,
    };
    Kind kind;
    int key;
    bool operator==(const Action&) const = default;
};

// Carries out one action at once: the arrows of a tick go out before its buttons are
// asked, as the tick's steps come.
using ActionSink = std::function<void(const Action&)>;

// Asks whether a mouse button reads as pressed. Each query consumes the button's
// pressed-since-the-last-query state, so ActionTick asks as rarely as it may.
using ButtonQuery = std::function<bool(int button)>;

// Returns the translator as the tick leaves it. A notch of the wheel goes out as one press
// of Up or Down after the tick's arrows, in a motion's key pattern, one notch a tick.
MouseTranslator ActionTick(const MouseTranslator& translator, const MouseSettings& settings,
                           const GameWindow& game, const ButtonQuery& buttonPressed,
                           const ActionSink& carryOut);

// Releases all four arrows: left, right, up, down.
void con(const ActionSink& carryOut);

}  // namespace qm::translator
