// What the mouse layer is told: the settings block carries it to the Launcher, and the
// translator serves it. A header of its own, so that the block needs no translator.
#pragma once

namespace qm::translator {

// Which buttons and directions the translator serves, each 1 or 0.
struct MouseFlags {
    int enterOnLeft = 0;
    int escapeOnRight = 0;
    int moveUp = 0;
    int moveDown = 0;
    int moveLeft = 0;
    int moveRight = 0;
    bool operator==(const MouseFlags&) const = default;
};

struct MouseSettings {
    MouseFlags flags;  // a flag counts as on only when it is 1
    int power = 6;     // the dead zone in pixels
    bool operator==(const MouseSettings&) const = default;
};

}  // namespace qm::translator
