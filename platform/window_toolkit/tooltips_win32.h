// The tooltips of one top-level window.
#pragma once

#include <string>

#include "platform/os/windows.h"

namespace qm::ui {

class Tooltips {
public:
    explicit Tooltips(HWND owner);
    void Add(HWND tool, const std::wstring& text);

private:
    HWND owner_;
    HWND tips_;  // destroyed with its owner
};

}  // namespace qm::ui
