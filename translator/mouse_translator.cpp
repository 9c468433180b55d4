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

// Each direction has two tests; a test that holds overwrites the code, so a later one
// wins: vertical motion beats horizontal motion found in the same sample.
int Classify(int code, const MouseFlags& flags, int power, CursorPosition cursor,
             CursorPosition last) {
    const int x = cursor.x, y = cursor.y, lx = last.x, ly = last.y, p = power;
    if (On(flags.moveLeft)) {
        if (x < lx - p && y < ly + p) code = kLeft;
        if (x < lx - p && y > ly - p) code = kLeft;
    }
    if (On(flags.moveRight)) {
        if (x > lx + p && y < ly + p) code = kRight;
        if (x > lx + p && y > ly - p) code = kRight;
    }
    if (On(flags.moveDown)) {
        if (x < lx + p && y > ly + p) code = kDown;
        if (x > lx - p && y > ly + p) code = kDown;
    }
    if (On(flags.moveUp)) {
        if (x < lx + p && y < ly - p) code = kUp;
        if (x > lx - p && y < ly - p) code = kUp;
    }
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

void Append(Actions& actions, const Actions& more) {
    actions.insert(actions.end(), more.begin(), more.end());
}

// Clicks made while the layer did not act (before the start, or while another program was
// in front) must not become Enter or Escape: both states are read once and forgotten.
void ForgetButtons(const ButtonQuery& buttonPressed) {
    buttonPressed(kLeftButton);
    buttonPressed(kRightButton);
}

// The right button is asked only when the left one reads as not pressed.
void QueryButtons(Actions& actions, const MouseFlags& flags,
                  const ButtonQuery& buttonPressed) {
    if (buttonPressed(kLeftButton)) {
        if (On(flags.enterOnLeft)) actions.push_back({Action::Kind::Press, kEnterKey});
    } else if (buttonPressed(kRightButton)) {
        if (On(flags.escapeOnRight)) actions.push_back({Action::Kind::Press, kEscapeKey});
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

ActionResult ActionTick(const MouseTranslator& translator, const MouseSettings& settings,
                        const GameWindow& game, const ButtonQuery& buttonPressed) {
    ActionResult result{translator, {}};
    if (!game.inFront) {
        // Leaving the front lets go of the arrows once; behind it, nothing is sent.
        if (translator.acting) Append(result.actions, con());
        result.translator.acting = false;
        return result;
    }
    const int code = translator.directionCode;
    if (code == kStill) {
        Append(result.actions, con());
    } else {
        // Down (4) is left out here: it gets no release while it keeps going.
        if (code >= 1 && code < 4) Append(result.actions, con());
        if (code != translator.previousDirection) Append(result.actions, con());
        result.translator.previousDirection = code;
        if (code >= kLeft && code <= kDown)
            result.actions.push_back({Action::Kind::KeyDown, ArrowKey(code)});
    }
    if (translator.acting) {
        QueryButtons(result.actions, settings.flags, buttonPressed);
    } else {
        ForgetButtons(buttonPressed);
        result.translator.acting = true;
    }
    return result;
}

Actions con() {
    return {{Action::Kind::KeyUp, kLeftKey},
            {Action::Kind::KeyUp, kRightKey},
            {Action::Kind::KeyUp, kUpKey},
            {Action::Kind::KeyUp, kDownKey}};
}

}  // namespace qm::translator
