#include "translator/mouse_translator.h"

namespace qm::translator {
namespace {

bool On(int flag) { return flag == 1; }

bool OutsideBox(CursorPosition cursor, CursorPosition origin) {
    const int x = cursor.x - origin.x, y = cursor.y - origin.y;
    return x < kBoxLow || x > kBoxHigh || y < kBoxLow || y > kBoxHigh;
}

CursorPosition RecentrePoint(CursorPosition origin) {
    return {origin.x + kRecentrePoint.x, origin.y + kRecentrePoint.y};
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

int ArrowKey(int code) {
    switch (code) {
        case kLeft: return kLeftKey;
        case kRight: return kRightKey;
        case kUp: return kUpKey;
        default: return kDownKey;
    }
}

// The arrow of one notch of the wheel, or none when its direction is not served.
std::optional<int> NotchCode(int turn, const MouseFlags& flags) {
    if (turn >= kWheelNotch && On(flags.moveUp)) return kUp;
    if (turn <= -kWheelNotch && On(flags.moveDown)) return kDown;
    return std::nullopt;
}

// One notch a tick, pressed as a motion's first tick presses its arrow: all four released,
// then the key down. It counts as the code last acted on, so a different code that follows
// releases it.
int SendNotch(int turn, const MouseFlags& flags, int previousDirection,
              const ActionSink& carryOut) {
    const std::optional<int> code = NotchCode(turn, flags);
    if (!code) return previousDirection;
    con(carryOut);
    carryOut({Action::Kind::KeyDown, ArrowKey(*code)});
    return *code;
}

int TakeNotch(int turn) {
    if (turn >= kWheelNotch) return turn - kWheelNotch;
    if (turn <= -kWheelNotch) return turn + kWheelNotch;
    return turn;
}

// Clicks made while the layer did not act (before the start, or while another program was
// in front) must not become Enter or Escape: both states are read once and forgotten.
void ForgetButtons(const ButtonQuery& buttonPressed) {
    buttonPressed(kLeftButton);
    buttonPressed(kRightButton);
}

// The right button is asked only when the left one reads as not pressed.
void QueryButtons(const MouseFlags& flags, const ButtonQuery& buttonPressed,
                  const ActionSink& carryOut) {
    if (buttonPressed(kLeftButton)) {
        if (On(flags.enterOnLeft)) carryOut({Action::Kind::Press, kEnterKey});
    } else if (buttonPressed(kRightButton)) {
        if (On(flags.escapeOnRight)) carryOut({Action::Kind::Press, kEscapeKey});
    }
}

}  // namespace

SampleResult SampleTick(const MouseTranslator& translator, const MouseSettings& settings,
                        CursorPosition cursor, const GameWindow& game) {
    SampleResult result{translator, std::nullopt};
    if (!game.inFront) {
        // The cursor is the player's while another program is in front, and no arrow is
        // held for the game's return.
        result.translator.directionCode = kNoDirection;
        result.translator.sampledBehind = true;
        return result;
    }
    // Back in front, the way the cursor travelled meanwhile gives no key: this sample only
    // notes where it stands.
    if (translator.sampledBehind) {
        result.translator.sampledBehind = false;
    } else {
        result.translator.directionCode = Classify(translator.directionCode, settings.flags,
                                                   settings.power, cursor,
                                                   translator.lastPosition);
    }
    if (OutsideBox(cursor, game.clientOrigin)) {
        result.moveCursorTo = RecentrePoint(game.clientOrigin);
        result.translator.lastPosition = *result.moveCursorTo;
    } else {
        result.translator.lastPosition = cursor;
    }
    return result;
}

MouseTranslator ActionTick(const MouseTranslator& translator, const MouseSettings& settings,
                           const GameWindow& game, const ButtonQuery& buttonPressed,
                           const ActionSink& carryOut) {
    MouseTranslator after = translator;
    if (!game.inFront) {
        // Leaving the front lets go of the arrows once; behind it, nothing is sent.
        if (translator.acting) con(carryOut);
        after.acting = false;
        after.wheelTurn = 0;
        return after;
    }
    const int code = translator.directionCode;
    if (code == kStill) {
        con(carryOut);
    } else {
        // Down (4) is left out here: it gets no release while it keeps going.
        if (code >= 1 && code < 4) con(carryOut);
        if (code != translator.previousDirection) con(carryOut);
        after.previousDirection = code;
        if (code >= kLeft && code <= kDown) carryOut({Action::Kind::KeyDown, ArrowKey(code)});
    }
    after.previousDirection =
        SendNotch(translator.wheelTurn, settings.flags, after.previousDirection, carryOut);
    after.wheelTurn = TakeNotch(translator.wheelTurn);
    if (translator.acting) {
        QueryButtons(settings.flags, buttonPressed, carryOut);
    } else {
        ForgetButtons(buttonPressed);
        after.acting = true;
    }
    return after;
}

MouseTranslator NoteCursorAfterMove(const MouseTranslator& translator, CursorPosition actual) {
    MouseTranslator after = translator;
    after.lastPosition = actual;
    return after;
}

MouseTranslator NoteWheel(const MouseTranslator& translator, int turn) {
    MouseTranslator after = translator;
    after.wheelTurn += turn;
    return after;
}

void con(const ActionSink& carryOut) {
    for (const int key : {kLeftKey, kRightKey, kUpKey, kDownKey})
        carryOut({Action::Kind::KeyUp, key});
}

}  // namespace qm::translator
