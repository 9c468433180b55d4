// A picture stretched over its rectangle, optionally inside a single border. Without a
// bitmap it shows its container's background, or whatever its painter draws.
#pragma once

#include <functional>

#include "platform/window_toolkit/ui_win32.h"
#include "platform/os/windows.h"

namespace qm::ui {

using Painter = std::function<void(HDC, const RECT&)>;
HWND CreatePicture(const ChildSpec& spec, const Scale& scale, HBITMAP picture /* taken over */);
void SetPictureBorder(HWND picture, bool border);
void SetPicturePainter(HWND picture, Painter painter);

}  // namespace qm::ui
