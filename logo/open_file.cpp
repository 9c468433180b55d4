/*
 * Rewrites the filter text into a NUL-separated list and hands it to the dialog.
 */
#include "logo/open_file.h"

#include <algorithm>

namespace qm {

std::string PrepareFilter(const std::optional<std::string>& filterstring) {
    std::string filter = filterstring.value_or("Alle Dateien (*.*)|*.*");
    // Text that already ends in "|" gets no second one, so three NULs close either kind.
    if (filter.empty() || filter.back() != '|') filter += '|';
    std::replace(filter.begin(), filter.end(), '|', '\0');
    filter.append(2, '\0');
    return filter;
}

std::string OpenFile(FileDialog& dialog, const std::optional<std::string>& filterstring,
                     const std::optional<std::string>& verzeichnis) {
    return dialog.Choose(PrepareFilter(filterstring), verzeichnis.value_or(""));
}

}  // namespace qm
