// Little-endian integers and byte runs in a byte array: the one place where the settings
// block and the property bag turn numbers into bytes and back. The reader checks every
// read against what is left, so a length taken from a file can never reach past it.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include <zlib.h>

#include "platform/os/files.h"

namespace qm {

template <std::integral T>
void AppendLittleEndian(Bytes& out, T value) {
    using Unsigned = std::make_unsigned_t<T>;
    const auto bits = static_cast<Unsigned>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

inline void AppendBytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

    // Zero once too few bytes are left; ok() tells afterwards.
    template <std::integral T>
    T Read() {
        const std::span<const std::uint8_t> bytes = Take(sizeof(T));
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bits |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
        return static_cast<T>(bits);
    }

    // The next `count` bytes, or nothing (and not ok) when fewer are left.
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (!ok_ || count > rest_.size()) {
            ok_ = false;
            return {};
        }
        const std::span<const std::uint8_t> taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    std::size_t remaining() const { return rest_.size(); }
    bool ok() const { return ok_; }

private:
    std::span<const std::uint8_t> rest_;
    bool ok_ = true;
};

// CRC-32 as zip and PNG compute it (reflected polynomial 0xEDB88320). zlib's, which
// takes several bytes a step: the Launcher checks a photo's megabytes before its logo shows.
inline std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

}  // namespace qm
