#include "installer/settings_block.h"

#include <algorithm>

#include "installer/byte_stream.h"

namespace qm {
namespace {

// A tagged value holding a one-dimensional array of unsigned 8-bit integers.
constexpr std::uint16_t kByteArrayTag = 0x2011;
constexpr std::uint16_t kDimensions = 1;
constexpr std::int32_t kLowerBound = 0;
constexpr std::size_t kTrailerSize = 4;

// The 1-based position of the block's first byte: over the last byte of the file as it
// was. An empty file has no last byte, so its block starts at the first position.
std::size_t BlockPosition(std::size_t fileLength) { return std::max<std::size_t>(fileLength, 1); }

}  // namespace

std::string MausText(const translator::MouseFlags& flags, int power) {
    std::string text;
    for (int flag : {flags.enterOnLeft, flags.escapeOnRight, flags.moveUp, flags.moveDown,
                     flags.moveLeft, flags.moveRight})
        text += flag ? '1' : '0';
    return text + std::to_string(power);
}

PropertyBag BuildSettingsBag(const LauncherSettings& settings) {
    PropertyBag bag;
    if (settings.mouse) bag.Write("Maus", MausText(settings.mouse->flags, settings.mouse->power));
    bag.Write("Title", settings.title);
    if (settings.logo) {
        bag.Write("Picture", static_cast<std::int16_t>(settings.logo->framed ? 1 : 0));
        bag.Write("Image", settings.logo->picture);
    }
    return bag;
}

void AppendSettingsBlock(Bytes& file, const PropertyBag& bag) {
    const Bytes content = bag.Serialize();
    const std::size_t position = BlockPosition(file.size());
    file.resize(position - 1);
    AppendLittleEndian(file, kByteArrayTag);
    AppendLittleEndian(file, kDimensions);
    AppendLittleEndian(file, static_cast<std::int32_t>(content.size()));
    AppendLittleEndian(file, kLowerBound);
    AppendBytes(file, content);
    AppendLittleEndian(file, static_cast<std::int32_t>(position));
}

bool AppendSettingsBlock(const std::string& path, const PropertyBag& bag, FileError* error) {
    Bytes file;
    if (!ReadWholeFile(path, file, error)) return false;
    AppendSettingsBlock(file, bag);
    return ReplaceFileContent(path, file, error);
}

PropertyBag ParseSettingsBlock(const Bytes& file) {
    if (file.size() < kTrailerSize) return {};
    const std::span<const std::uint8_t> bytes(file);
    const std::size_t trailerOffset = file.size() - kTrailerSize;
    const auto beginPos = ByteReader(bytes.subspan(trailerOffset)).Read<std::int32_t>();
    if (beginPos < 1) return {};
    const std::size_t begin = static_cast<std::size_t>(beginPos) - 1;  // 0-based
    if (begin >= trailerOffset) return {};

    // Everything from the block's first byte up to the trailer belongs to the block.
    ByteReader block(bytes.subspan(begin, trailerOffset - begin));
    const auto tag = block.Read<std::uint16_t>();
    const auto dimensions = block.Read<std::uint16_t>();
    const auto count = block.Read<std::int32_t>();
    const auto lowerBound = block.Read<std::int32_t>();
    if (!block.ok() || tag != kByteArrayTag || dimensions != kDimensions ||
        lowerBound != kLowerBound || count < 0 || static_cast<std::size_t>(count) != block.remaining())
        return {};
    return PropertyBag::Deserialize(block.Take(static_cast<std::size_t>(count)))
        .value_or(PropertyBag{});
}

PropertyBag ReadSettingsBlock(const std::string& path) {
    Bytes file;
    if (!ReadWholeFile(path, file)) return {};
    return ParseSettingsBlock(file);
}

}  // namespace qm
