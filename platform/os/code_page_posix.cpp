#include "platform/os/system_text.h"

namespace qm {

// Latin-1 stands in for the code page: each character below 256 is one byte, any other
// (or a broken sequence) is "?".
std::string SystemCodePageFromUtf8(const std::string& utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (length == 1) {
            bytes += static_cast<char>(lead);
        } else if (length == 2 && lead >= 0xC2 && lead <= 0xC3 && at + 1 < utf8.size()) {
            bytes += static_cast<char>(((lead & 0x03) << 6) | (utf8[at + 1] & 0x3F));
        } else {
            bytes += '?';
        }
        at += length;
    }
    return bytes;
}

}  // namespace qm
