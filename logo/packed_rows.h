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

// The packer's strips for a large picture, and the most that the reader takes: each is
// unpacked on a thread of its own, and each costs the stream a fresh start.
inline constexpr int kLargePictureStrips = 4;
inline constexpr std::size_t kMostStrips = 16;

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

// Calls apply(i, prediction) for each byte of a row, first to last, with the filter fixed
// at compile time so the loop carries no choice. `row` is read to the left of i only after
// apply has run for those bytes: unfiltering in place sees the bytes it has restored.
// `above` is the row above, all zeros for the first row.
template <Filter kFilter, typename Apply>
inline void ForEachPrediction(const std::uint8_t* row, const std::uint8_t* above,
                              std::size_t rowBytes, std::size_t distance, Apply apply) {
    const std::size_t first = distance < rowBytes ? distance : rowBytes;
    for (std::size_t i = 0; i < first; ++i) apply(i, Predict(kFilter, 0, above[i], 0));
    for (std::size_t i = first; i < rowBytes; ++i)
        apply(i, Predict(kFilter, row[i - distance], above[i], above[i - distance]));
}

// ForEachPrediction with the filter chosen at run time.
template <typename Apply>
inline void ForEachPrediction(Filter filter, const std::uint8_t* row, const std::uint8_t* above,
                              std::size_t rowBytes, std::size_t distance, Apply apply) {
    switch (filter) {
        case Filter::None:
            return ForEachPrediction<Filter::None>(row, above, rowBytes, distance, apply);
        case Filter::Sub:
            return ForEachPrediction<Filter::Sub>(row, above, rowBytes, distance, apply);
        case Filter::Up:
            return ForEachPrediction<Filter::Up>(row, above, rowBytes, distance, apply);
        case Filter::Average:
            return ForEachPrediction<Filter::Average>(row, above, rowBytes, distance, apply);
        case Filter::Paeth:
            return ForEachPrediction<Filter::Paeth>(row, above, rowBytes, distance, apply);
    }
}

}  // namespace qm::packed
