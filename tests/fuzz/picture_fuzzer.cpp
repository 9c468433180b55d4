// A logo file as hostile as a file can be: it decodes within the size limit, or not at all.
#include <cstddef>
#include <cstdint>

#include "logo/picture.h"
#include "tests/fuzz/large_stack.h"

namespace {

// The GIF decoder recurses once for each code of an LZW chain, up to 4096 deep; with the
// sanitizers' frames that takes more than the main thread's 8 MB.
constexpr std::size_t kDecoderStack = std::size_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qm::Picture picture;
    bool decoded = false;
    if (!qm::RunWithStack(kDecoderStack,
                          [&] { decoded = qm::DecodePicture(qm::Bytes(data, data + size), picture); }))
        __builtin_trap();
    if (!decoded) return 0;
    if (picture.width < 1 || picture.width > qm::kMaxPictureSide || picture.height < 1 ||
        picture.height > qm::kMaxPictureSide ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        __builtin_trap();
    return 0;
}
