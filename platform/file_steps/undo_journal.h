// Steps that can be taken back. A rollback runs the undos latest first and stops at the
// first that fails: the files then stand as the steps forward could have left them, a
// state that the next run recognises, rather than a mixture of both directions.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/files.h"

namespace qm {

// A file step that failed: the file it could not read, write or move, what the OS said,
// and what a rollback could not put back.
struct FileStepFailure {
    std::string file;
    std::string action;  // what the file would not let be done, as a message says it
    FileError error;
    std::vector<std::string> notPutBack;
};

class UndoJournal {
public:
    // `name` is the file that the undo puts back, as the user knows it; empty for a file of
    // our own making, which the next run clears and the user need not hear of.
    void Add(std::string name, std::function<bool()> undo) {
        steps_.push_back({std::move(name), std::move(undo)});
    }

    // The names of the files that are not back as they were; empty when all are.
    std::vector<std::string> RollBack() {
        auto step = steps_.rbegin();
        while (step != steps_.rend() && step->undo()) ++step;
        std::vector<std::string> notPutBack;
        for (; step != steps_.rend(); ++step)
            if (!step->name.empty() &&
                std::find(notPutBack.begin(), notPutBack.end(), step->name) == notPutBack.end())
                notPutBack.push_back(step->name);
        steps_.clear();
        return notPutBack;
    }

private:
    struct Step {
        std::string name;
        std::function<bool()> undo;
    };
    std::vector<Step> steps_;
};

}  // namespace qm
