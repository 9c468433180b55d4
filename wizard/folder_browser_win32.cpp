/*
 * Supplies the chooser with drive entries, starting folders and folder lists taken from the Win32
 * API. Paths and names are UTF-8-side std::string at the interface and wide strings inside,
 * converted by Widen and Narrow at the edges. A drive entry from DriveEntries can go back into
 * CurrentFolderOnDrive, which reads just its first letter. The functions hold no state, so each
 * call asks the system afresh.
 */
#include "wizard/folder_browser_win32.h"

#include <algorithm>
#include <cwctype>

#include "platform/os/handle_win32.h"
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"

namespace qm::wizard {
namespace {

// The root "C:\" becomes "c:", or "c: [Daten]" when the volume has the label Daten. The letter
// must stay first, since CurrentFolderOnDrive takes the drive from it.
std::string DriveEntryOf(const std::wstring& root) {
    std::wstring entry{static_cast<wchar_t>(std::towlower(root[0])), L':'};
    // Asking a removable drive for its label would wait for a medium.
    if (GetDriveTypeW(root.c_str()) != DRIVE_REMOVABLE) {
        wchar_t label[MAX_PATH + 1] = {};
        if (GetVolumeInformationW(root.c_str(), label, MAX_PATH, nullptr, nullptr, nullptr,
                                  nullptr, 0) &&
            label[0])
            entry += L" [" + std::wstring(label) + L"]";
    }
    return Narrow(entry);
}

// Starting a search is the test: it fails for a folder that is gone or may not be read, and for a
// drive without a medium.
bool CanList(const std::wstring& folder) {
    std::wstring pattern = folder;
    if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0));
    return search.valid();
}

}  // namespace

std::vector<std::string> Win32FolderBrowser::DriveEntries() {
    wchar_t roots[512] = {};
    const DWORD length = GetLogicalDriveStringsW(511, roots);
    std::vector<std::string> entries;
    // The buffer holds strings that each end in a null, with an empty one after the last. From
    // "C:\" the step is 3 + 1 characters, to the start of the next root.
    for (const wchar_t* root = roots; root < roots + length && *root; root += wcslen(root) + 1)
        entries.push_back(DriveEntryOf(root));
    return entries;
}

std::optional<std::string> Win32FolderBrowser::CurrentFolderOnDrive(const std::string& entry) {
    if (entry.size() < 2) return std::nullopt;
    const std::wstring drive{static_cast<wchar_t>(std::towupper(entry[0])), L':'};
    wchar_t current[MAX_PATH] = {};
    // "C:" without a backslash means the current folder on that drive, not its root, and the call
    // expands it to a full path.
    if (!GetFullPathNameW(drive.c_str(), MAX_PATH, current, nullptr)) return std::nullopt;
    if (CanList(current)) return Narrow(current);
    // The drive's remembered folder may be gone: its root still counts.
    const std::wstring root = drive + L"\\";
    if (CanList(root)) return Narrow(root);
    return std::nullopt;
}

std::vector<std::string> SubfolderNames(const std::string& folder) {
    std::wstring pattern = Widen(folder);
    if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    // The directory limit is only a hint that a file system may ignore, so the loop still checks
    // the attributes of every entry.
    const FindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchLimitToDirectories, nullptr, 0));
    if (!search.valid()) return names;
    do {
        const std::wstring name = found.cFileName;
        const bool folderEntry = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const bool hidden =
            found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (folderEntry && !hidden && name != L"." && name != L"..")
            names.push_back(Narrow(name));
    } while (FindNextFileW(search.get(), &found));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Ordinal comparison without regard to case gives an order that does not depend on the
        // user's locale.
        return CompareStringOrdinal(Widen(a).c_str(), -1, Widen(b).c_str(), -1, TRUE) ==
               CSTR_LESS_THAN;
    });
    return names;
}

std::string ChildFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

std::vector<std::string> FolderChain(const std::string& folder) {
    std::vector<std::string> chain;
    if (folder.size() < 3) return {folder};
    chain.push_back(folder.substr(0, 3));  // "C:\"
    // For "C:\Games\RPG" the cuts fall at 8 and then npos, adding "C:\Games" and the whole path
    // after the root. For "C:\" the first find gives npos and the prefix of 3 characters is not
    // added twice.
    for (std::size_t cut = folder.find('\\', 3); ; cut = folder.find('\\', cut + 1)) {
        const std::string prefix = folder.substr(0, cut);
        if (prefix.size() > 3) chain.push_back(prefix);
        if (cut == std::string::npos) break;
    }
    return chain;
}

}  // namespace qm::wizard
