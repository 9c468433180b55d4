/*
 * Translates the portable icon, button and answer enums to and from the flags and result codes of
 * MessageBoxW, with both texts widened from UTF-8 on the way.
 */
#include "platform/os/message_box_win32.h"

#include "platform/os/text_win32.h"

namespace qm {
namespace {

UINT IconFlag(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return MB_ICONINFORMATION;
        case MessageIcon::Warning: return MB_ICONWARNING;
        case MessageIcon::Critical: return MB_ICONERROR;
        case MessageIcon::None: break;
    }
    return 0;
}

UINT ButtonFlag(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel: return MB_OKCANCEL;
        case MessageButtons::YesNo: return MB_YESNO;
        case MessageButtons::Ok: break;
    }
    return MB_OK;
}

MessageAnswer AnswerOf(int result) {
    switch (result) {
        case IDYES: return MessageAnswer::Yes;
        case IDNO: return MessageAnswer::No;
        case IDCANCEL: return MessageAnswer::Cancel;
        // IDOK comes here, and so does any other result, including the 0 of a box that could not
        // be shown.
        default: return MessageAnswer::Ok;
    }
}

}  // namespace

MessageAnswer Win32MessageBoxes::Show(const std::string& text, const std::string& title,
                                      MessageIcon icon, MessageButtons buttons) {
    // MessageBoxW fails when given a destroyed owner, so a stale or null handle gives a box
    // without one.
    const HWND owner = IsWindow(owner_) ? owner_ : nullptr;
    return AnswerOf(MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(),
                                IconFlag(icon) | ButtonFlag(buttons)));
}

}  // namespace qm
