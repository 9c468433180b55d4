// What every box about a failed file step must say: a German sentence that names the file
// and what would not be done, the rollback note, what to do; the system's own wording, if
// any, only after them, in brackets on a line of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qm::testing {

inline ::testing::AssertionResult TellsOfFailedStep(const std::string& text,
                                                    const std::string& file,
                                                    const std::string& action,
                                                    const std::string& note) {
    const std::string head = "Die Datei " + file + " konnte nicht " + action + " werden";
    const std::size_t at = text.find(head);
    if (at == std::string::npos)
        return ::testing::AssertionFailure() << "no \"" << head << "\" in: " << text;
    const std::size_t lineEnd = text.find("\r\n");
    const std::string german = text.substr(0, lineEnd);
    if (german.find(" " + note + " ") == std::string::npos)
        return ::testing::AssertionFailure() << "no \"" << note << "\" in: " << text;
    if (german.back() != '.')
        return ::testing::AssertionFailure() << "no closing sentence in: " << text;
    if (lineEnd != std::string::npos &&
        (text.compare(lineEnd + 2, 1, "(") != 0 || text.back() != ')'))
        return ::testing::AssertionFailure() << "the system's wording is not in brackets: " << text;
    return ::testing::AssertionSuccess();
}

}  // namespace qm::testing
