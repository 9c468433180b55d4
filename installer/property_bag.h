// Typed values under text keys, turned into bytes and restored from them. The byte form
// is versioned and checked, so that a reader tells a damaged bag from a good one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "logo/picture.h"
#include "logo/picture_packing.h"
#include "platform/os/files.h"

namespace qm {

class PropertyBag {
public:
    // Texts are stored as the bytes they are (titles are often Shift-JIS).
    using Value = std::variant<std::string, std::int16_t, Picture>;

    // Adds an entry, or replaces the value of an existing key; entries keep their order.
    void Write(const std::string& key, Value value);

    const Value* Find(const std::string& key) const;
    // An absent key, or one of another kind, reads as empty text.
    std::string ReadText(const std::string& key) const;
    std::optional<std::int16_t> ReadInteger(const std::string& key) const;
    const Picture* ReadPicture(const std::string& key) const;

    bool empty() const { return entries_.empty(); }
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }

    // A picture that the reader left packed: its packed bytes, which point into the
    // content the bag was restored from; nothing for any other key.
    struct PackedBytes {
        std::span<const std::uint8_t> bytes;
        PackedLayout layout;
    };
    std::optional<PackedBytes> PackedPicture(const std::string& key) const;

    Bytes Serialize() const;
    // Nothing when the bytes are not a whole, good bag. Pictures left packed hold no
    // pixels (ReadPicture gives an empty one) until the caller unpacks PackedPicture: the
    // Launcher unpacks its logo on a thread of its own while its window is being made.
    enum class Pictures { Unpack, LeavePacked };
    static std::optional<PropertyBag> Deserialize(std::span<const std::uint8_t> content,
                                                  Pictures pictures = Pictures::Unpack);

private:
    std::vector<std::pair<std::string, Value>> entries_;
    std::vector<std::pair<std::string, PackedBytes>> packedPictures_;
};

}  // namespace qm
