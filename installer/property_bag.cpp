#include "installer/property_bag.h"

#include <algorithm>
#include <string_view>

#include "common/byte_stream.h"
#include "installer/property_bag_form.h"
#include "logo/picture_packing.h"

namespace qm {
namespace {

using namespace bag_form;

// R, G, B and A, as version 1 stored them.
constexpr std::size_t kBytesPerPixel = 4;

// The length comes from the data itself, so callers must check ok() before they use the run.
std::span<const std::uint8_t> ReadRun(ByteReader& reader) {
    return reader.Take(reader.Read<std::uint32_t>());
}

std::optional<Picture> ReadUnpackedPicture(ByteReader& reader) {
    const std::uint32_t width = reader.Read<std::uint32_t>();
    const std::uint32_t height = reader.Read<std::uint32_t>();
    // Checked before the size is computed, so the product cannot overflow. A picture
    // without pixels is none, as in the packed form.
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxPictureSide);
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
    // No length is stored here; it follows from the sides: 2 by 3 pixels take 24 bytes.
    const std::span<const std::uint8_t> pixels =
        reader.Take(std::size_t{width} * height * kBytesPerPixel);
    if (!reader.ok()) return std::nullopt;
    return Picture{static_cast<int>(width), static_cast<int>(height),
                   std::vector<std::uint8_t>(pixels.begin(), pixels.end())};
}

// A packed picture's bytes, when they are to stay packed.
using LeftPacked = std::optional<PropertyBag::PackedBytes>;

PackedLayout LayoutOf(std::uint16_t version) {
    return version == kOneStreamPictures ? PackedLayout::OneStream : PackedLayout::Strips;
}

std::optional<Picture> ReadPicture(ByteReader& reader, std::uint16_t version,
                                   LeftPacked* packed) {
    if (version == kUnpackedPictures) return ReadUnpackedPicture(reader);
    const std::span<const std::uint8_t> run = ReadRun(reader);
    if (!reader.ok()) return std::nullopt;
    if (!packed) return UnpackPicture(run, LayoutOf(version));
    *packed = PropertyBag::PackedBytes{run, LayoutOf(version)};
    return Picture{};
}

std::optional<PropertyBag::Value> ReadValue(ByteReader& reader, std::uint16_t version,
                                            LeftPacked* packed) {
    switch (static_cast<Kind>(reader.Read<std::uint8_t>())) {
        case Kind::Text: {
            const std::span<const std::uint8_t> text = ReadRun(reader);
            if (!reader.ok()) return std::nullopt;
            return std::string(text.begin(), text.end());
        }
        case Kind::Integer: {
            const auto integer = reader.Read<std::int16_t>();
            if (!reader.ok()) return std::nullopt;
            return integer;
        }
        case Kind::Picture:
            return ReadPicture(reader, version, packed);
    }
    return std::nullopt;
}

// Sorting puts equal keys side by side, so comparing neighbours is enough: a, b, a becomes a, a,
// b. The views are taken by value because their order changes.
bool HasDuplicates(std::vector<std::string_view> keys) {
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace

void PropertyBag::Write(const std::string& key, Value value) {
    std::erase_if(packedPictures_, [&](const auto& packed) { return packed.first == key; });
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

// The pointer leads into entries_. A later Write may replace the value or move the list, so don't
// keep it across one.
const PropertyBag::Value* PropertyBag::Find(const std::string& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

std::string PropertyBag::ReadText(const std::string& key) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

std::optional<std::int16_t> PropertyBag::ReadInteger(const std::string& key) const {
    const Value* value = Find(key);
    const std::int16_t* integer = value ? std::get_if<std::int16_t>(value) : nullptr;
    return integer ? std::optional<std::int16_t>(*integer) : std::nullopt;
}

const Picture* PropertyBag::ReadPicture(const std::string& key) const {
    const Value* value = Find(key);
    return value ? std::get_if<Picture>(value) : nullptr;
}

std::optional<PropertyBag::PackedBytes> PropertyBag::PackedPicture(
    const std::string& key) const {
    for (const auto& [name, packed] : packedPictures_)
        if (name == key) return packed;
    return std::nullopt;
}

std::optional<PropertyBag> PropertyBag::Deserialize(std::span<const std::uint8_t> content,
                                                    Pictures pictures) {
    if (content.size() < kChecksumSize) return std::nullopt;
    const std::span<const std::uint8_t> body = content.first(content.size() - kChecksumSize);
    if (ByteReader(content.last(kChecksumSize)).Read<std::uint32_t>() != Crc32(body))
        return std::nullopt;

    ByteReader reader(body);
    const std::span<const std::uint8_t> magic = reader.Take(kMagic.size());
    const auto version = reader.Read<std::uint16_t>();
    const auto count = reader.Read<std::uint32_t>();
    if (!reader.ok() || !std::equal(magic.begin(), magic.end(), kMagic.begin()) ||
        (version != kVersion && version != kOneStreamPictures && version != kUnpackedPictures))
        return std::nullopt;

    PropertyBag bag;
    std::vector<std::string_view> keys;
    // Every entry takes bytes, so a count larger than the content stops at the first
    // entry that is not there.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::span<const std::uint8_t> key = ReadRun(reader);
        LeftPacked packed;
        std::optional<Value> value =
            ReadValue(reader, version, pictures == Pictures::LeavePacked ? &packed : nullptr);
        if (!reader.ok() || !value) return std::nullopt;
        keys.emplace_back(reinterpret_cast<const char*>(key.data()), key.size());
        bag.entries_.emplace_back(std::string(keys.back()), std::move(*value));
        if (packed) bag.packedPictures_.emplace_back(bag.entries_.back().first, *packed);
    }
    if (reader.remaining() != 0 || HasDuplicates(std::move(keys))) return std::nullopt;
    return bag;
}

}  // namespace qm
