// Runs the mouse translator on the user-interface thread: two 50 ms timers, one for each
// tick, and the system calls that carry out what the ticks ask for. The Launcher hosts it
// while the game runs, and so does the wizard's test run.
#pragma once

#include <functional>
#include <string>

#include "platform/window_toolkit/window_win32.h"
#include "platform/os/windows.h"
#include "translator/mouse_translator.h"

namespace qm::translator {

struct TranslatorSources {
    // Read at every tick, so a host may change them while the translator runs.
    std::function<MouseSettings()> settings;
    // The game window's caption as raw bytes in the system's code page, read at every
    // lookup.
    std::function<std::string()> title;
};

// Its window is message-only: it carries the timers.
class TranslatorHost : private ui::Window {
public:
    explicit TranslatorHost(TranslatorSources sources);
    ~TranslatorHost() override;

    // Starts both ticks together, from a zeroed translator.
    bool Start();
    // Stops both ticks and releases the four arrows when the game may hold one down.
    void Stop();
    bool running() const { return running_; }

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    void Sample();
    void Act();
    // Whether the game window is in front, and where its client area starts.
    GameWindow Look();
    // Asks the place of the game in front anew unless the last look just did; true when
    // it asked.
    bool AskPlace();
    void CarryOut(const Action& action);
    void Press(int key);
    HWND FindGameWindow() const;

    TranslatorSources sources_;
    const ActionSink carryOut_{[this](const Action& action) { CarryOut(action); }};
    MouseTranslator translator_;
    HWND game_ = nullptr;  // found by the last action tick
    // The last look at it.
    struct LookedAt {
        GameWindow game;
        HWND window = nullptr;
        ULONGLONG time = 0;
        ULONGLONG placeTime = 0;  // when its place was last asked
        bool placeAsked = false;  // by this look
    } look_;
    bool running_ = false;
};

}  // namespace qm::translator
