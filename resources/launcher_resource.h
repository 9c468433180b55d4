// The resource id under which the wizard carries the Launcher image, shared by
// launcher.rc and the code that reads the image back.
#pragma once

#define QM_LAUNCHER_RESOURCE_ID 101
