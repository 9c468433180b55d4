// Reading the block: the Launcher's side. The writer is a file of its own, so that the
// Launcher does not carry the bag's writer and the picture packer behind it.
#include "installer/settings_block.h"

#include "common/byte_stream.h"
#include "installer/settings_block_form.h"

namespace qm {

using namespace block_form;

PropertyBag ParseSettingsBlock(const Bytes& file, PropertyBag::Pictures pictures) {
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
    return PropertyBag::Deserialize(block.Take(static_cast<std::size_t>(count)), pictures)
        .value_or(PropertyBag{});
}

PropertyBag ReadSettingsBlock(const std::string& path) {
    Bytes file;
    if (!ReadWholeFile(path, file)) return {};
    return ParseSettingsBlock(file);
}

}  // namespace qm
