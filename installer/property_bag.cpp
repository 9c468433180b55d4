#include "installer/property_bag.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "installer/byte_stream.h"

// The byte form, little-endian throughout:
//   "QMPB", version (u16), entry count (u32), the entries, CRC-32 of all before it (u32)
//   entry:   key length (u32), key bytes, kind (u8), value
//   text:    length (u32), the bytes as they are
//   integer: i16
//   picture: width (u32), height (u32), width * height * 4 bytes of RGBA
namespace qm {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'M', 'P', 'B'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kChecksumSize = 4;
constexpr std::size_t kBytesPerPixel = 4;

// The kind byte is the value's index in PropertyBag::Value, plus one.
enum class Kind : std::uint8_t { Text = 1, Integer = 2, Picture = 3 };

std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void AppendText(Bytes& out, const std::string& text) {
    AppendLittleEndian(out, static_cast<std::uint32_t>(text.size()));
    AppendBytes(out, BytesOf(text));
}

void AppendValue(Bytes& out, const PropertyBag::Value& value) {
    out.push_back(static_cast<std::uint8_t>(value.index() + 1));
    if (const auto* text = std::get_if<std::string>(&value)) {
        AppendText(out, *text);
    } else if (const auto* integer = std::get_if<std::int16_t>(&value)) {
        AppendLittleEndian(out, *integer);
    } else {
        const Picture& picture = std::get<Picture>(value);
        AppendLittleEndian(out, static_cast<std::uint32_t>(picture.width));
        AppendLittleEndian(out, static_cast<std::uint32_t>(picture.height));
        AppendBytes(out, picture.rgba);
    }
}

std::span<const std::uint8_t> ReadRun(ByteReader& reader) {
    return reader.Take(reader.Read<std::uint32_t>());
}

std::optional<Picture> ReadPictureValue(ByteReader& reader) {
    const std::uint32_t width = reader.Read<std::uint32_t>();
    const std::uint32_t height = reader.Read<std::uint32_t>();
    // Checked before the size is computed, so the product cannot overflow.
    constexpr auto kLargest = static_cast<std::uint32_t>(kMaxPictureSide);
    if (width > kLargest || height > kLargest) return std::nullopt;
    const std::span<const std::uint8_t> pixels =
        reader.Take(std::size_t{width} * height * kBytesPerPixel);
    if (!reader.ok()) return std::nullopt;
    return Picture{static_cast<int>(width), static_cast<int>(height),
                   std::vector<std::uint8_t>(pixels.begin(), pixels.end())};
}

std::optional<PropertyBag::Value> ReadValue(ByteReader& reader) {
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
            return ReadPictureValue(reader);
    }
    return std::nullopt;
}

bool HasDuplicates(std::vector<std::string_view> keys) {
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace

void PropertyBag::Write(const std::string& key, Value value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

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

Bytes PropertyBag::Serialize() const {
    Bytes out;
    AppendBytes(out, kMagic);
    AppendLittleEndian(out, kVersion);
    AppendLittleEndian(out, static_cast<std::uint32_t>(entries_.size()));
    for (const auto& [key, value] : entries_) {
        AppendText(out, key);
        AppendValue(out, value);
    }
    AppendLittleEndian(out, Crc32(out));
    return out;
}

std::optional<PropertyBag> PropertyBag::Deserialize(std::span<const std::uint8_t> content) {
    if (content.size() < kChecksumSize) return std::nullopt;
    const std::span<const std::uint8_t> body = content.first(content.size() - kChecksumSize);
    if (ByteReader(content.last(kChecksumSize)).Read<std::uint32_t>() != Crc32(body))
        return std::nullopt;

    ByteReader reader(body);
    const std::span<const std::uint8_t> magic = reader.Take(kMagic.size());
    const auto version = reader.Read<std::uint16_t>();
    const auto count = reader.Read<std::uint32_t>();
    if (!reader.ok() || !std::equal(magic.begin(), magic.end(), kMagic.begin()) ||
        version != kVersion)
        return std::nullopt;

    PropertyBag bag;
    std::vector<std::string_view> keys;
    // Every entry takes bytes, so a count larger than the content stops at the first
    // entry that is not there.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::span<const std::uint8_t> key = ReadRun(reader);
        std::optional<Value> value = ReadValue(reader);
        if (!reader.ok() || !value) return std::nullopt;
        keys.emplace_back(reinterpret_cast<const char*>(key.data()), key.size());
        bag.entries_.emplace_back(std::string(keys.back()), std::move(*value));
    }
    if (reader.remaining() != 0 || HasDuplicates(std::move(keys))) return std::nullopt;
    return bag;
}

}  // namespace qm
