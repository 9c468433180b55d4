// Runs the mouse translator on the user-interface thread: one 50 ms timer while the game
// is the foreground window, a WinEvent hook and a slow poll while it is not, and the system
// calls that carry out what the ticks ask for. The Launcher hosts it while the game runs,
// and so does the wizard's test run. The game is the process the host was told to follow
// and every process it starts; no other gets a key.
#pragma once

#include <array>
#include <functional>

#include "platform/os/windows.h"
#include "platform/window_toolkit/window_win32.h"
#include "translator/game_presence.h"
#include "translator/mouse_translator.h"

namespace qm::translator {

// Its window is message-only: it carries the timers and takes the wheel's raw input.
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

    // Starts the tick from a zeroed translator, before the game runs. False when the
    // system gave no window or no timer.
    bool Start();
    // The game's process, once started: from now on its windows, and those of every
    // process it starts, are the game.
    void FollowGame(DWORD processId);
    // A visible top-level window of the game's processes, or null.
    HWND VisibleGameWindow();
    // Stops the layer and releases the arrow it holds.
    void Stop();
    // Releases the arrow the layer holds, from any thread: for a program that is failing.
    void ReleaseHeldArrow();
    bool running() const { return running_; }

private:
    LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;
    // Samples the cursor, then acts, on one poll of the foreground window.
    void Tick();
    // Switches the timers, the WinEvent hook and the wheel's raw input to the cadence.
    bool Keep(const Cadence& cadence);
    void WatchForeground(bool on);
    void TakeWheel(bool on);
    void NoteWheel(LPARAM input);
    // The foreground window when it is the game's and not minimised, else null.
    HWND GameInForeground();
    // Polls the foreground window; asks where the game's client area lies, and the screen's
    // size, when it has just come to the foreground or the last ask is old.
    GameWindow Poll();
    void AskPlace();
    void CarryOut(const Action& action);
    void Press(HWND game, int key);
    static void CALLBACK ForegroundChanged(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);

    std::function<MouseSettings()> settings_;
    bool switchesToGamePixels_;
    const ActionSink carryOut_;
    GameProcesses game_;
    MouseTranslator translator_;
    // The last poll of the foreground window.
    struct Polled {
        GameWindow game;
        HWND window = nullptr;
        ULONGLONG placeTime = 0;  // when the game's place was last asked
        ULONGLONG screenTime = 0;  // and the screen's size
        bool placeAsked = false;  // by this poll
    } polled_;
    Cadence cadence_;
    std::array<HWINEVENTHOOK, 2> foregroundHooks_{};
    bool wheelTaken_ = false;
    bool running_ = false;
};

}  // namespace qm::translator
