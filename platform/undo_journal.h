// Steps that can be taken back. A rollback runs the undos latest first and stops at the
// first that fails: the files then stand as the steps forward could have left them, a
// state that the next run recognises, rather than a mixture of both directions.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qm {

class UndoJournal {
public:
    // `name` is the file that the undo puts back, as the user knows it.
    void Add(std::string name, std::function<bool()> undo) {
        steps_.push_back({std::move(name), std::move(undo)});
    }

    // The names of the files that are not back as they were; empty when all are.
    std::vector<std::string> RollBack() {
        std::vector<std::string> notPutBack;
        while (!steps_.empty() && notPutBack.empty()) {
            if (!steps_.back().undo()) notPutBack.push_back(steps_.back().name);
            steps_.pop_back();
        }
        for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
            if (std::find(notPutBack.begin(), notPutBack.end(), step->name) == notPutBack.end())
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
