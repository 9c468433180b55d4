// The stand-in game's log of the keys it received ("down 37", "up 37", ...), one entry a
// line as the game wrote them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace qm::testing {

inline std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace qm::testing
