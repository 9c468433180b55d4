// The file-open wrapper of the logo page: the filter list prepared as the system's
// dialog wants it, and a dialog the shell provides.
#pragma once

#include <optional>
#include <string>

namespace qm {

// Shows a file-open dialog; the result is the chosen file's full name, or empty text
// on a cancel (or any failure of the dialog).
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::string Choose(const std::string& preparedFilter,
                               const std::string& initialFolder) = 0;
};

// "Name|pattern|..." becomes "Name\0pattern\0\0\0": every "|" a NUL, the list ended by
// three NULs. Without a filter, all files.
std::string PrepareFilter(const std::optional<std::string>& filterstring);

// `verzeichnis` absent: the process's current folder (the dialog's default).
std::string OpenFile(FileDialog& dialog, const std::optional<std::string>& filterstring,
                     const std::optional<std::string>& verzeichnis);

}  // namespace qm
