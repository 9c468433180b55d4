// A logo file as hostile as a file can be: it decodes within the size limit, or not at all.
#include <cstddef>
#include <cstdint>

#include "logo/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qm::Picture picture;
    if (!qm::DecodePicture(qm::Bytes(data, data + size), picture)) return 0;
    if (picture.width < 1 || picture.width > qm::kMaxPictureSide || picture.height < 1 ||
        picture.height > qm::kMaxPictureSide ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        __builtin_trap();
    return 0;
}
