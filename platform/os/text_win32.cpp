/*
 * Converts between 8-bit text and UTF-16, and words Win32 error codes as UTF-8. Both directions
 * call the system twice: without a buffer to learn the length, then to fill a string of that
 * length. DescribeError sends the system's wording through Narrow and then FillInserts.
 */
#include "platform/os/text_win32.h"

#include "platform/os/system_text.h"
#include "platform/os/windows.h"

namespace qm {
namespace {

std::wstring ToWide(const std::string& text, UINT codePage) {
    // The system call rejects a length of 0, so empty text returns early.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring Widen(const std::string& utf8) { return ToWide(utf8, CP_UTF8); }

std::wstring WidenAnsi(const std::string& bytes) { return ToWide(bytes, CP_ACP); }

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string DescribeError(unsigned long code, const std::string& subject) {
    wchar_t* buffer = nullptr;
    // Ignoring inserts leaves "%1" in the text for FillInserts, as no arguments are passed here.
    // The system allocates the buffer, hence LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"";
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // A code without system wording still gets a text, such as "Fehler 1234".
    if (text.empty()) text = L"Fehler " + std::to_wstring(code);
    return FillInserts(Narrow(text), subject);
}

}  // namespace qm
