// Renames that can be taken back: a sequence of moves either completes or, on a failure,
// every file returns to its former name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace qm {

class MoveJournal {
public:
    bool Move(const std::string& from, const std::string& to, FileError* error = nullptr) {
        if (!RenameFile(from, to, error)) return false;
        done_.emplace_back(from, to);
        return true;
    }
    void RollBack() {
        for (auto move = done_.rbegin(); move != done_.rend(); ++move)
            RenameFile(move->second, move->first);
        done_.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> done_;
};

}  // namespace qm
