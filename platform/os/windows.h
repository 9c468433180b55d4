// The one way the Win32 files of this project see <windows.h>; the build defines
// WIN32_LEAN_AND_MEAN, NOMINMAX and UNICODE for all of them.
#pragma once

#include <windows.h>
