// Where the programs take DLLs from. Both may be started from a game folder that anyone
// can write to, so a DLL dropped there must never be loaded in place of a system one.
#pragma once

namespace qm {

// Limits DLL loading to the system folder where Windows can (Windows 8, or Windows 7 with
// KB2533623); elsewhere takes at least the current folder out of the search. Call first.
void KeepDllSearchInSystemFolder();

}  // namespace qm
