#include "logo/picture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "logo/bmp_decoder.h"
#include "logo/bounded_allocation.h"
#include "logo/jpeg_segments.h"
#include "logo/png_stream.h"

// JPEG and GIF, which the logo dialog offers, and PNG, which costs nothing more. BMP has
// a reader of its own: stb_image lacks the run-length encoded forms, takes the palette's
// size from the pixel offset alone and leaves indices past a short palette undefined.
// The bytes come from the platform layer, through callbacks (below).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_PNG
// The decoders' own limit on a side lies past ours, so that a file's claim of a larger
// size is read and told apart from a damaged file; the heap's limits guard what follows.
#define STBI_MAX_DIMENSIONS (1 << 16)
// Every block within the limits the declared size sets. The blocks are zeroed: the JPEG
// decoder reads the Huffman table a scan names even when no segment defined it; in zeroed
// memory such a table decodes harmlessly, in uninitialised memory it need not.
#define STBI_MALLOC(size) qm::bounded::Allocate(size)
#define STBI_REALLOC(pointer, size) qm::bounded::Reallocate(pointer, size)
#define STBI_FREE(pointer) qm::bounded::Free(pointer)
#include <stb_image.h>

namespace qm {
namespace {

constexpr int kChannels = 4;

// Feeds a file's bytes to the decoders and notes whether they asked for more than the
// file has. They take zeros past the end as data, so a file that is cut short would
// otherwise come out as a picture with a black or transparent part.
class Source {
public:
    explicit Source(const Bytes& bytes) : bytes_(bytes) {}

    static const stbi_io_callbacks kCallbacks;
    bool wentPastEnd() const { return wentPastEnd_; }

private:
    static Source& Of(void* user) { return *static_cast<Source*>(user); }

    static int Read(void* user, char* data, int size) {
        Source& source = Of(user);
        const std::size_t count =
            std::min(static_cast<std::size_t>(std::max(size, 0)), source.left());
        if (count == 0 && size > 0) source.wentPastEnd_ = true;
        if (count > 0) std::memcpy(data, source.bytes_.data() + source.offset_, count);
        source.offset_ += count;
        return static_cast<int>(count);
    }

    static void Skip(void* user, int count) {
        Source& source = Of(user);
        const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
        if (wanted > source.left()) source.wentPastEnd_ = true;
        source.offset_ += std::min(wanted, source.left());
    }

    static int AtEnd(void* user) { return Of(user).left() == 0; }

    std::size_t left() const { return bytes_.size() - offset_; }

    const Bytes& bytes_;
    std::size_t offset_ = 0;
    bool wentPastEnd_ = false;
};

const stbi_io_callbacks Source::kCallbacks = {&Source::Read, &Source::Skip, &Source::AtEnd};

bool AcceptableSide(int side) { return side > 0 && side <= kMaxPictureSide; }

// Room for the decoders' own structures (the GIF decoder's code table, the JPEG decoder's
// Huffman tables) and for the blocks of small pictures.
constexpr std::size_t kFixedMargin = std::size_t{1} << 20;
// The most blocks of the largest size that a valid file keeps alive at once: the
// progressive JPEG decoder holds a plane and its coefficients (two bytes a sample) for up
// to four components beside the output; the GIF decoder a background and a history.
constexpr std::size_t kLargestBlocksAlive = 4;

struct Size {
    int width = 0;
    int height = 0;
};

// The size the file's header claims, read before anything of that size is allocated.
std::optional<Size> DeclaredSize(const Bytes& fileContent) {
    const bounded::Scope heap({kFixedMargin, kFixedMargin});
    Source source(fileContent);
    Size size;
    int channelsInFile = 0;
    if (!stbi_info_from_callbacks(&Source::kCallbacks, &source, &size.width, &size.height,
                                  &channelsInFile) ||
        size.width < 1 || size.height < 1)
        return std::nullopt;
    return size;
}

// Each block at most the declared picture at four bytes a pixel, or, for a PNG, twice its
// rows or its stream as the file holds them: the PNG decoder gathers the stream and
// inflates the rows into blocks that it doubles as they grow.
bounded::Limits LimitsFor(Size size, const std::optional<PngStream>& png) {
    const std::uint64_t picture = std::uint64_t{4} * size.width * size.height;
    const std::uint64_t pngBlocks = png ? 2 * std::max(png->rowBytes, png->streamBytes) : 0;
    const std::uint64_t largest = std::min<std::uint64_t>(std::max(picture, pngBlocks) + kFixedMargin,
                                                          SIZE_MAX / kLargestBlocksAlive);
    return {static_cast<std::size_t>(largest), static_cast<std::size_t>(largest * kLargestBlocksAlive)};
}

// What the decoders cannot see coming: a JPEG far too short for its blocks, a PNG stream
// that inflates past its rows.
bool PassesChecksBeforeDecoding(const Bytes& fileContent, const std::optional<PngStream>& png) {
    return JpegLongEnoughForItsBlocks(fileContent) && (!png || png->fitsRows);
}

PictureFault DecodeWithin(const Bytes& fileContent, bounded::Limits limits, Picture& picture) {
    const bounded::Scope heap(limits);
    Source source(fileContent);
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_callbacks(&Source::kCallbacks, &source, &width, &height, &channelsInFile,
                                 kChannels),
        stbi_image_free);
    if (!pixels || source.wentPastEnd() || !AcceptableSide(width) || !AcceptableSide(height))
        return PictureFault::Damaged;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels.get(),
                        pixels.get() + static_cast<std::size_t>(width) * height * kChannels);
    return PictureFault::None;
}

PictureFault Decode(const Bytes& fileContent, Picture& picture) {
    if (LooksLikeBmp(fileContent)) {
        PictureFault fault = PictureFault::None;
        DecodeBmp(fileContent, picture, &fault);
        return fault;
    }
    // The decoders count the bytes they have read in an int. Reading the size already
    // builds the Huffman tables that come before the frame header.
    if (fileContent.size() > static_cast<std::size_t>(INT_MAX) || !JpegTablesFit(fileContent))
        return PictureFault::Damaged;
    const std::optional<Size> size = DeclaredSize(fileContent);
    if (!size) return PictureFault::Damaged;
    if (!AcceptableSide(size->width) || !AcceptableSide(size->height)) return PictureFault::TooLarge;
    const std::optional<PngStream> png = CheckPngStream(fileContent);
    if (!PassesChecksBeforeDecoding(fileContent, png)) return PictureFault::Damaged;
    // The GIF decoder recurses once for each code of an LZW chain, at most 4096 deep: a
    // few hundred KB in an optimised or a debug build, well within a thread's 2 MB.
    return DecodeWithin(fileContent, LimitsFor(*size, png), picture);
}

}  // namespace

bool DecodePicture(const Bytes& fileContent, Picture& picture, PictureFault* fault) {
    const PictureFault result = Decode(fileContent, picture);
    if (fault) *fault = result;
    return result == PictureFault::None;
}

bool LoadPictureFile(const std::string& path, Picture& picture, PictureFault* fault) {
    Bytes content;
    if (!ReadWholeFile(path, content)) {
        if (fault) *fault = PictureFault::Damaged;
        return false;
    }
    return DecodePicture(content, picture, fault);
}

}  // namespace qm
