// Message boxes as the core asks for them; the Win32 shell shows real ones, tests
// replace them with a scripted fake that records what was asked.
#pragma once

#include <string>

namespace qm {

enum class MessageIcon { None, Information, Warning, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Texts are UTF-8; the call returns once the user has closed the box.
    virtual MessageAnswer Show(const std::string& text, const std::string& title,
                               MessageIcon icon, MessageButtons buttons) = 0;
};

}  // namespace qm
