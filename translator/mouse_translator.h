// The mouse translator: cursor motion becomes arrow keys, the left and right buttons
// become Enter and Escape. Both ticks know no system: the host polls the cursor, the
// foreground window and the keyboard, answers the button queries and carries out each
// action as it comes.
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
inline constexpr int kControlKey = 17;
inline constexpr int kAltKey = 18;
inline constexpr int kLeftWindowsKey = 91;
inline constexpr int kRightWindowsKey = 92;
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
// game window's client area; leaving it puts it back at the box's centre. The box is
// clipped to the screen, kept this far from its edges, so that a cursor stopped by an edge
// has still left it.
inline constexpr int kBoxLow = 8;
inline constexpr int kBoxHigh = 192;
inline constexpr int kBoxScreenMargin = 8;

// The screen (all monitors) in the game's pixels; right and bottom lie just outside it.
struct ScreenArea {
    int left = -1000000;
    int top = -1000000;
    int right = 1000000;
    int bottom = 1000000;
};

// A spun wheel leaves at most this many notches to be sent after it stopped.
inline constexpr int kWheelBacklogNotches = 3;

// The translator's whole state; a host starts it zeroed.
struct MouseTranslator {
    CursorPosition lastPosition;
    int directionCode = kNoDirection;      // written only by SampleTick
    int previousDirection = kNoDirection;  // the code ActionTick last acted on
    // The last sample found the game behind another program: the next one in the foreground takes
    // the cursor as it then stands. Written only by SampleTick.
    bool sampledBehind = false;
    // The last action tick acted on the game in the foreground. Written only by ActionTick.
    bool acting = false;
    // The wheel's turn not yet sent, in the system's units: a notch is kWheelNotch, away
    // from the player counts up. Written by NoteWheel, taken a notch a tick by ActionTick.
    int wheelTurn = 0;
    // The arrow the layer pressed and has not released, 0 for none: the only key it ever
    // releases. Written only by ActionTick.
    int heldArrow = 0;
    // Enter or Escape clicked while a modifier was held, to be pressed once it is let go;
    // 0 for none. Written only by ActionTick.
    int waitingPress = 0;
    // Where the cursor stood when the last sample moved it to lastPosition, until a sample
    // shows the move took. SetCursorPos may be refused or read back as done before it is.
    std::optional<CursorPosition> movedFrom;
    bool operator==(const MouseTranslator&) const = default;
};

// One notch of the mouse wheel, as the system counts a turn.
inline constexpr int kWheelNotch = 120;

// The game window as the host found it for one tick. The layer acts only while the game
// is the foreground window: keys then reach the game and no other program, and the box
// lies over the game, so the player's clicks land on it.
struct GameWindow {
    bool inForeground = false;         // the foreground window is the game's, and not minimised
    CursorPosition clientOrigin;  // its client area's top-left corner, in the game's pixels
    ScreenArea screen;
};

struct SampleResult {
    MouseTranslator translator;
    std::optional<CursorPosition> moveCursorTo;
};
SampleResult SampleTick(const MouseTranslator& translator, const MouseSettings& settings,
                        CursorPosition cursor, const GameWindow& game);

// A turn of the wheel while the game is in the foreground, in the system's units.
MouseTranslator NoteWheel(const MouseTranslator& translator, int turn);

struct Action {
    enum class Kind {
        KeyDown,
        KeyUp,
        // Enter or Escape for the game window: find it again, restore it and, when it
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

// Asks whether a key is down on the keyboard at this moment.
using KeyQuery = std::function<bool(int key)>;

// Whether the player holds Alt, Ctrl or a Windows key: a key sent then would make a
// shortcut of it (Alt+Enter, Alt+Escape, Alt+Down).
bool ModifierHeld(const KeyQuery& keyDown);

// Returns the translator as the tick leaves it. A notch of the wheel goes out as one press
// of Up or Down after the tick's arrows, in a motion's key pattern, one notch a tick. An
// arrow that is down while the layer does not hold it is the player's: the layer neither
// presses nor releases it.
MouseTranslator ActionTick(const MouseTranslator& translator, const MouseSettings& settings,
                           const GameWindow& game, const ButtonQuery& buttonPressed,
                           const KeyQuery& keyDown, const ActionSink& carryOut);

// Releases the arrow the layer holds, if any.
MouseTranslator ReleaseHeldArrow(const MouseTranslator& translator, const ActionSink& carryOut);

}  // namespace qm::translator
