// Turning a bag into bytes: the wizard's side. A file of its own, so that the Launcher,
// which only reads bags, does not carry the picture packer and zlib with it.
#include "common/byte_stream.h"
#include "installer/property_bag.h"
#include "installer/property_bag_form.h"
#include "logo/picture_packing.h"

namespace qm {
namespace {

using namespace bag_form;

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
        const Bytes packed = PackPicture(std::get<Picture>(value));
        AppendLittleEndian(out, static_cast<std::uint32_t>(packed.size()));
        AppendBytes(out, packed);
    }
}

}  // namespace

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

}  // namespace qm
