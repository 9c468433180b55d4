// A MessageBoxes that records every box and answers from a script (Ok when it runs dry).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/os/message_box.h"

namespace qm::testing {

struct ShownBox {
    std::string text;
    std::string title;
    MessageIcon icon;
    MessageButtons buttons;
};

class ScriptedMessageBoxes : public MessageBoxes {
public:
    explicit ScriptedMessageBoxes(std::deque<MessageAnswer> answers = {})
        : answers_(std::move(answers)) {}

    MessageAnswer Show(const std::string& text, const std::string& title, MessageIcon icon,
                       MessageButtons buttons) override {
        shown.push_back({text, title, icon, buttons});
        if (answers_.empty()) return MessageAnswer::Ok;
        const MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    // Every text shown, one a line, for a failure message that must not read past the end.
    std::string Texts() const {
        std::string texts;
        for (const ShownBox& box : shown) texts += box.text + "\n";
        return texts.empty() ? "(no box)" : texts;
    }

    std::vector<ShownBox> shown;

private:
    std::deque<MessageAnswer> answers_;
};

}  // namespace qm::testing
