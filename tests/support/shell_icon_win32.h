// What the shell shows for a program file: the pixels of its first icon, as ExtractIconEx
// gives it in the large and the small size, and the strings of its version resource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/text_win32.h"
#include "platform/os/windows.h"

#include <shellapi.h>

namespace qm::testing {

// The colour pixels of the icon, top row first, preceded by its width.
inline std::vector<std::uint32_t> IconPixels(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return {};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, -bitmap.bmHeight, 1, 32, BI_RGB};
    std::vector<std::uint32_t> pixels(std::size_t(bitmap.bmWidth) * bitmap.bmHeight + 1);
    pixels[0] = static_cast<std::uint32_t>(bitmap.bmWidth);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels.data() + 1, &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

struct ShellIcons {
    std::vector<std::uint32_t> large;
    std::vector<std::uint32_t> small;
    bool operator==(const ShellIcons&) const = default;
};

// Empty pixels when the file has no icon.
inline ShellIcons ShellIconsOf(const std::string& file) {
    HICON large = nullptr;
    HICON small = nullptr;
    if (ExtractIconExW(Widen(file).c_str(), 0, &large, &small, 1) == 0) return {};
    ShellIcons icons{IconPixels(large), IconPixels(small)};
    if (large) DestroyIcon(large);
    if (small) DestroyIcon(small);
    return icons;
}

// A string of the file's version resource in its first translation; empty without one.
inline std::string VersionString(const std::string& file, const char* name) {
    const std::wstring path = Widen(file);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<std::uint8_t> version(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, version.data())) return {};
    WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < 4)
        return {};
    auto hex = [](WORD value) {
        std::wstring digits(4, L'0');
        for (int i = 3; i >= 0; --i, value >>= 4) digits[i] = L"0123456789abcdef"[value & 15];
        return digits;
    };
    const std::wstring query = L"\\StringFileInfo\\" + hex(translation[0]) + hex(translation[1]) +
                               L"\\" + Widen(name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(version.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        !length)
        return {};
    return Narrow(std::wstring(value, length - 1));
}

}  // namespace qm::testing
