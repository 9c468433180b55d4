// Moves and clicks the display's mouse from the Linux side, as a player's mouse would.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#include "tests/support/job_process_win32.h"

namespace qm::testing {

// Runs a Linux shell command and tells when it has finished. Wine hands back no handle to
// wait on for a Linux program, so the command leaves a marker file. The command stands
// inside double quotes: it holds none of its own.
class LinuxCommand {
public:
    explicit LinuxCommand(const std::string& command) : marker_(NextMarker()) {
        std::wstring line = Widen("/bin/sh -c \"" + command + "; touch " + marker_ + "\"");
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        started_ = CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &startup, &info);
        if (started_) {
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
        }
        EXPECT_TRUE(started_) << command;
    }
    LinuxCommand(const LinuxCommand&) = delete;
    LinuxCommand& operator=(const LinuxCommand&) = delete;
    ~LinuxCommand() {
        if (started_) {
            EXPECT_TRUE(Finished()) << "a Linux command did not finish";
        }
        RemoveFile(Done());
    }
    bool Finished() const {
        return WaitUntil([&] { return FileExists(Done()); }, 5000);
    }

private:
    static std::string NextMarker() {
        static int count = 0;
        return "/tmp/qm-xdotool-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++count);
    }
    std::string Done() const {
        std::string path = "Z:" + marker_;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

    std::string marker_;
    bool started_ = false;
};

// Moves and clicks as a player's mouse would, and types as a player's keyboard.
class Xdotool : public LinuxCommand {
public:
    explicit Xdotool(const std::string& arguments) : LinuxCommand("xdotool " + arguments) {}
};

inline bool RunXdotool(const std::string& arguments) { return Xdotool(arguments).Finished(); }

// Presses buttons where the cursor stands. xdotool's buttons come from a device of their
// own, which stays where xdotool last moved it when a program moves the cursor (as the
// mouse layer does): it is brought to the cursor first, as a real mouse would be there.
inline bool ClickWhereTheCursorIs(const std::string& buttons = "click 1") {
    POINT cursor{};
    GetCursorPos(&cursor);
    return RunXdotool("mousemove " + std::to_string(cursor.x) + " " + std::to_string(cursor.y) +
                      " " + buttons);
}

}  // namespace qm::testing
