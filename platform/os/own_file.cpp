/*
 * Cuts a path at its last backslash and the name at its last dot: "C:\a.b\c.d.exe" gives "C:\a.b"
 * and "c.d".
 */
#include "platform/os/own_file.h"

namespace qm {

OwnFile SplitOwnPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(nameStart);
    // Searching the name alone keeps dots in folder names out.
    const std::size_t dot = name.find_last_of('.');
    return {slash == std::string::npos ? std::string() : path.substr(0, slash),
            dot == std::string::npos ? name : name.substr(0, dot)};
}

}  // namespace qm
