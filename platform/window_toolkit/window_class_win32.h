// The programs' custom window classes, registered once for the module.
#pragma once

#include "platform/os/windows.h"

namespace qm::ui {

// Registers a class whose windows run `procedure`; with an icon of the program's
// resources when one is given. Zero when the class could not be registered.
ATOM RegisterClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr,
                       int icon = 0);

}  // namespace qm::ui
