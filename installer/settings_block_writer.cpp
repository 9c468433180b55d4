// Writing the block: the wizard's side.
#include <algorithm>

#include "common/byte_stream.h"
#include "installer/settings_block.h"
#include "installer/settings_block_form.h"

namespace qm {
namespace {

using namespace block_form;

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

}  // namespace qm
