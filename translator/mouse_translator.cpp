#include "translator/mouse_translator.h"

#include <algorithm>

namespace qm::translator {
namespace {

bool On(int flag) { return flag == 1; }

// The box on one axis, on the screen; empty (low > high) when the game lies off the
// screen on that axis, and then the cursor is not held on it.
struct Span {
    int low;
    int high;
    bool Holds(int v) const { return low > high || (v >= low && v <= high); }
    int Centre(int v) const { return low > high ? v : low + (high - low) / 2; }
};

Span BoxSpan(int origin, int screenLow, int screenEnd) {
    return {std::max(origin + kBoxLow, screenLow + kBoxScreenMargin),
            std::min(origin + kBoxHigh, screenEnd - 1 - kBoxScreenMargin)};
}

struct Box {
    Span x;
    Span y;
};

Box BoxOf(const GameWindow& game) {
    return {BoxSpan(game.clientOrigin.x, game.screen.left, game.screen.right),
            BoxSpan(game.clientOrigin.y, game.screen.top, game.screen.bottom)};
}

// Each direction is one comparison on its axis past the dead zone; a later one wins, so
// vertical motion beats horizontal motion found in the same sample.
int Classify(int code, const MouseFlags& flags, int power, CursorPosition cursor,
             CursorPosition last) {
    const int x = cursor.x, y = cursor.y, lx = last.x, ly = last.y, p = power;
    if (On(flags.moveLeft) && x < lx - p) code = kLeft;
    if (On(flags.moveRight) && x > lx + p) code = kRight;
    if (On(flags.moveDown) && y > ly + p) code = kDown;
    if (On(flags.moveUp) && y < ly - p) code = kUp;
    if (cursor == last) code = kStill;
    return code;
}

// The motion since the last sample. A cursor back at the spot the last move took it from
// never got where it was put: that is no motion of the player's.
int Motion(const MouseTranslator& translator, const MouseSettings& settings,
           CursorPosition cursor) {
    if (translator.movedFrom && cursor == *translator.movedFrom) return kStill;
    return Classify(translator.directionCode, settings.flags, settings.power, cursor,
                    translator.lastPosition);
}

int ArrowKey(int code) {
    switch (code) {
        case kLeft: return kLeftKey;
        case kRight: return kRightKey;
        case kUp: return kUpKey;
        default: return kDownKey;
    }
}

// An arrow that is down while the layer does not hold it is the player's: pressing it too
// would give the layer a key it must never release.
void PressArrow(MouseTranslator& after, int key, const KeyQuery& keyDown,
                const ActionSink& carryOut) {
    if (after.heldArrow != key && keyDown(key)) return;
    carryOut({Action::Kind::KeyDown, key});
    after.heldArrow = key;
}

// The arrow of one notch of the wheel, or none when its direction is not served.
std::optional<int> NotchCode(int turn, const MouseFlags& flags) {
    if (turn >= kWheelNotch && On(flags.moveUp)) return kUp;
    if (turn <= -kWheelNotch && On(flags.moveDown)) return kDown;
    return std::nullopt;
}

// One notch a tick, pressed as a motion's first tick presses its arrow: the held arrow
// released, then the key down. It counts as the code last acted on, so a different code
// that follows releases it.
void SendNotch(MouseTranslator& after, const MouseFlags& flags, const KeyQuery& keyDown,
               const ActionSink& carryOut) {
    const std::optional<int> code = NotchCode(after.wheelTurn, flags);
    if (!code) return;
    after = ReleaseHeldArrow(after, carryOut);
    PressArrow(after, ArrowKey(*code), keyDown, carryOut);
    after.previousDirection = *code;
}

int TakeNotch(int turn) {
    if (turn >= kWheelNotch) return turn - kWheelNotch;
    if (turn <= -kWheelNotch) return turn + kWheelNotch;
    return turn;
}

// Clicks made while the layer did not act (before the start, or while another program was
// in the foreground) must not become Enter or Escape: both states are read once and forgotten.
void ForgetButtons(const ButtonQuery& buttonPressed) {
    buttonPressed(kLeftButton);
    buttonPressed(kRightButton);
}

// The key a click gives, or none. The right button is asked only when the left one reads
// as not pressed.
int ClickedKey(const MouseFlags& flags, const ButtonQuery& buttonPressed) {
    if (buttonPressed(kLeftButton)) return On(flags.enterOnLeft) ? kEnterKey : 0;
    if (buttonPressed(kRightButton)) return On(flags.escapeOnRight) ? kEscapeKey : 0;
    return 0;
}

// Whether the tick presses an arrow: a motion in force or a notch of the wheel served.
bool PressesAnArrow(const MouseTranslator& translator, const MouseFlags& flags) {
    const int code = translator.directionCode;
    return (code >= kLeft && code <= kDown) || NotchCode(translator.wheelTurn, flags);
}

void ActOnCode(MouseTranslator& after, int code, const KeyQuery& keyDown,
               const ActionSink& carryOut) {
    if (code == kStill) {
        after = ReleaseHeldArrow(after, carryOut);
        return;
    }
    // Down (4) is left out here: it gets no release while it keeps going.
    if (code >= 1 && code < 4) after = ReleaseHeldArrow(after, carryOut);
    if (code != after.previousDirection) after = ReleaseHeldArrow(after, carryOut);
    after.previousDirection = code;
    if (code >= kLeft && code <= kDown) PressArrow(after, ArrowKey(code), keyDown, carryOut);
}

}  // namespace

SampleResult SampleTick(const MouseTranslator& translator, const MouseSettings& settings,
                        CursorPosition cursor, const GameWindow& game) {
    SampleResult result{translator, std::nullopt};
    MouseTranslator& after = result.translator;
    if (!game.inForeground) {
        // The cursor is the player's while another program is in the foreground, and no arrow is
        // held for the game's return.
        after.directionCode = kNoDirection;
        after.sampledBehind = true;
        after.movedFrom.reset();
        return result;
    }
    // Back in the foreground, the way the cursor travelled meanwhile gives no key: this sample only
    // notes where it stands.
    if (translator.sampledBehind) {
        after.sampledBehind = false;
    } else {
        after.directionCode = Motion(translator, settings, cursor);
        // A cursor that left the spot it was put on shows the move took.
        if (cursor != translator.lastPosition) after.movedFrom.reset();
    }
    const Box box = BoxOf(game);
    if (box.x.Holds(cursor.x) && box.y.Holds(cursor.y)) {
        after.lastPosition = cursor;
        return result;
    }
    result.moveCursorTo = CursorPosition{box.x.Centre(cursor.x), box.y.Centre(cursor.y)};
    after.lastPosition = *result.moveCursorTo;
    after.movedFrom = cursor;
    return result;
}

bool ModifierHeld(const KeyQuery& keyDown) {
    for (const int key : {kAltKey, kControlKey, kLeftWindowsKey, kRightWindowsKey})
        if (keyDown(key)) return true;
    return false;
}

MouseTranslator ActionTick(const MouseTranslator& translator, const MouseSettings& settings,
                           const GameWindow& game, const ButtonQuery& buttonPressed,
                           const KeyQuery& keyDown, const ActionSink& carryOut) {
    MouseTranslator after = translator;
    if (!game.inForeground) {
        // Leaving the foreground lets go of the layer's arrow once; behind, nothing is sent.
        after = ReleaseHeldArrow(after, carryOut);
        after.acting = false;
        after.wheelTurn = 0;
        after.waitingPress = 0;
        return after;
    }
    // The keyboard is asked only when a key is to go down: a still cursor asks nothing.
    std::optional<bool> modifier;
    auto modifierHeld = [&] {
        if (!modifier) modifier = ModifierHeld(keyDown);
        return *modifier;
    };
    if (PressesAnArrow(translator, settings.flags) && modifierHeld()) {
        // With a modifier held the layer lets go of its arrow and presses none; the wheel's
        // notches wait.
        after = ReleaseHeldArrow(after, carryOut);
    } else {
        ActOnCode(after, translator.directionCode, keyDown, carryOut);
        SendNotch(after, settings.flags, keyDown, carryOut);
        after.wheelTurn = TakeNotch(translator.wheelTurn);
    }
    if (!translator.acting) {
        ForgetButtons(buttonPressed);
        after.acting = true;
        return after;
    }
    // A click while a modifier is held waits until the modifier is let go; a held button
    // makes it wait no more than once.
    if (const int clicked = ClickedKey(settings.flags, buttonPressed)) after.waitingPress = clicked;
    if (after.waitingPress && !modifierHeld()) {
        carryOut({Action::Kind::Press, after.waitingPress});
        after.waitingPress = 0;
    }
    return after;
}

MouseTranslator NoteWheel(const MouseTranslator& translator, int turn) {
    constexpr int kMostTurn = kWheelBacklogNotches * kWheelNotch;
    MouseTranslator after = translator;
    after.wheelTurn = std::clamp(after.wheelTurn + turn, -kMostTurn, kMostTurn);
    return after;
}

MouseTranslator ReleaseHeldArrow(const MouseTranslator& translator, const ActionSink& carryOut) {
    MouseTranslator after = translator;
    if (after.heldArrow) carryOut({Action::Kind::KeyUp, after.heldArrow});
    after.heldArrow = 0;
    return after;
}

}  // namespace qm::translator
