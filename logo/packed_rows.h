// What packing and unpacking a picture share: the stored forms, the size of their rows
// and the PNG row filters, which predict each byte from its neighbours to the left, above
// and above left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qm::packed {

enum class Form : std::uint8_t { Palette = 0, Grey = 1, GreyAlpha = 2, Rgb = 3, Rgba = 4 };
inline constexpr std::uint8_t kLastForm = static_cast<std::uint8_t>(Form::Rgba);
inline constexpr int kMostColours = 256;

enum class Filter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };
inline constexpr std::uint8_t kFilterCount = 5;

// A palette index takes as few bits as its colours need; other samples take a byte each.
inline int BitsPerPixel(Form form, int colours) {
    switch (form) {
        case Form::Palette:
            return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
        case Form::Grey:
            return 8;
        case Form::GreyAlpha:
            return 16;
        case Form::Rgb:
            return 24;
        case Form::Rgba:
            return 32;
    }
    return 32;
}

inline std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
}

// The distance from a byte to the byte of the same sample in the pixel to its left.
inline std::size_t FilterDistance(int bitsPerPixel) {
    return bitsPerPixel < 8 ? 1 : static_cast<std::size_t>(bitsPerPixel / 8);
}

inline std::uint8_t Predict(Filter filter, std::uint8_t left, std::uint8_t up, std::uint8_t upLeft) {
    switch (filter) {
        case Filter::None:
            return 0;
        case Filter::Sub:
            return left;
        case Filter::Up:
            return up;
        case Filter::Average:
            return static_cast<std::uint8_t>((left + up) / 2);
        case Filter::Paeth: {
            const int estimate = left + up - upLeft;
            const int toLeft = std::abs(estimate - left);
            const int toUp = std::abs(estimate - up);
            const int toUpLeft = std::abs(estimate - upLeft);
            if (toLeft <= toUp && toLeft <= toUpLeft) return left;
            return toUp <= toUpLeft ? up : upLeft;
        }
    }
    return 0;
}

}  // namespace qm::packed
