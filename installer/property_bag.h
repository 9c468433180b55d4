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

    Bytes Serialize() const;
    // Nothing when the bytes are not a whole, good bag.
    static std::optional<PropertyBag> Deserialize(std::span<const std::uint8_t> content);

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace qm
