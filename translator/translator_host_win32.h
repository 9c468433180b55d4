// Runs the mouse translator on the user-interface thread: two 50 ms timers while the game
// is in front, a rest while it is behind, and the system calls that carry out what the
// ticks ask for. The Launcher hosts it while the game runs, and so does the wizard's test
// run. The game is the process the host was told to follow; no other gets a key.
#pragma once

#include <array>
#include <functional>

#include "platform/os/windows.h"
#include "platform/window_toolkit/window_win32.h"
#include "translator/game_presence.h"
#include "translator/mouse_translator.h"

namespace qm::translator {

// Its window is message-only: it carries the timers and takes the wheel's input.
class TranslatorHost : private ui::Window {
public:
    // `settings` is read at every tick, so a host may change them while the layer runs.
    // `programDrawsAtTheMonitorsDpi`: the host program (the wizard) declares itself aware of
    // DPI, so the layer's calls switch to the pixels of the game, which knows nothing of DPI;
    // a program that does not (the Launcher) counts in them already, and a switch would only
    // make each call dearer.
    explicit TranslatorHost(std::function<MouseSettings()> settings,
                            bool programDrawsAtTheMonitorsDpi = false);
    ~TranslatorHost() override;

    // Starts both ticks together, from a zeroed translator, before the game runs. False
    // when the system gave no window or no timer.
    bool Start();
    // The game's process, once started: from now on its windows are the game.
    void FollowGame(DWORD processId);
    // Stops the layer and releases the four arrows when the game may hold one down.
    void Stop();
    bool running() const { return running_; }

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    void Sample();
    void Act();
    // Switches timers, the foreground watch and the wheel's input to the cadence.
    bool Keep(const Cadence& cadence);
    void WatchForeground(bool on);
    void TakeWheel(bool on);
    void NoteWheel(LPARAM input);
    // The foreground window when it is the game's and not minimised, else null.
    HWND GameInFront() const;
    // Whether the game window is in front, and where its client area starts: the last look
    // when it was taken at most `servesMilliseconds` ago, else a new one.
    GameWindow Look(ULONGLONG servesMilliseconds);
    // Asks the place of the game in front anew unless the last look just did; true when
    // it asked.
    bool AskPlace();
    void CarryOut(const Action& action);
    void Press(HWND game, int key);
    static void CALLBACK ForegroundChanged(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);

    std::function<MouseSettings()> settings_;
    bool switchesToGamePixels_;
    const ActionSink carryOut_{[this](const Action& action) { CarryOut(action); }};
    DWORD gameProcess_ = 0;
    MouseTranslator translator_;
    // The last look at the game.
    struct LookedAt {
        GameWindow game;
        HWND window = nullptr;
        ULONGLONG time = 0;
        bool taken = false;
        ULONGLONG placeTime = 0;  // when its place was last asked
        bool placeAsked = false;  // by this look
    } look_;
    Cadence cadence_;
    std::array<HWINEVENTHOOK, 2> foregroundWatch_{};
    bool wheelTaken_ = false;
    bool running_ = false;
};

}  // namespace qm::translator
