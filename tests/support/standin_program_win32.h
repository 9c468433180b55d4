// The stand-in game started as a program of a test's own: copied into a folder of its own
// under the name given, with a caption, a window place and a time limit, logging there the
// keys it receives. Started, it has shown its window; it ends with the object.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/os/files.h"
#include "platform/os/text_win32.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"

namespace qm::testing {

// The stand-in's ini: its caption, the seconds after which it ends itself, and its
// window's top-left corner.
inline std::string StandinIni(const std::string& caption, int seconds, POINT place = {0, 0}) {
    return "[RPG_RT]\r\nGameTitle=" + caption + "\r\nTimeLimit=" + std::to_string(seconds) +
           "\r\nWindowX=" + std::to_string(place.x) + "\r\nWindowY=" + std::to_string(place.y) +
           "\r\n";
}

// The stand-in game's file, a copy of the fixture's bytes.
inline bool CopyStandinTo(const std::string& file) {
    std::wstring source = WindowsPath(QM_STANDIN_GAME);
    Bytes content;
    return ReadWholeFile(Narrow(source), content) && CreateNewFile(file, content);
}

struct StandinOptions {
    std::string name = "Zeuge";  // of its folder's program and ini
    std::string caption = "Zeuge";
    POINT place{0, 0};
    int seconds = 60;
    std::string folder = "Anderes Programm";
};

class StandinProgram {
public:
    explicit StandinProgram(const StandinOptions& options = {}) : folder_(options.folder) {
        const std::string program = folder_.File(options.name + ".exe");
        EXPECT_TRUE(CopyStandinTo(program));
        folder_.Write(options.name + ".ini",
                      StandinIni(options.caption, options.seconds, options.place));
        EXPECT_TRUE(process_.Start(Widen(program)));
        EXPECT_TRUE(WaitUntil([&] { return (window_ = VisibleWindowOf(process_.id())) != nullptr; },
                              kWindowWait))
            << VisibleWindows();
    }
    StandinProgram(const StandinProgram&) = delete;
    StandinProgram& operator=(const StandinProgram&) = delete;
    ~StandinProgram() {
        folder_.Write("standin.quit", "");
        EXPECT_TRUE(process_.WaitForExit(kWindowWait)) << "the stand-in did not end";
    }
    HWND window() const { return window_; }
    std::string Log() const { return folder_.Read("standin.log"); }

private:
    TempFolder folder_;
    JobProcess process_;
    HWND window_ = nullptr;
};

}  // namespace qm::testing
