#include "logo/picture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "logo/bmp_decoder.h"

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
// A second guard inside the decoders, for sizes that a file reveals only later.
#define STBI_MAX_DIMENSIONS 4096
// The JPEG decoder reads the Huffman table a scan names even when no segment defined it;
// in zeroed memory such a table decodes harmlessly, in uninitialised memory it need not.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#include <stb_image.h>

namespace qm {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);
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

// The tables of one JPEG DHT segment, read the way the decoder reads them: table after
// table while the segment length lasts, the symbols following their 16 counts.
bool HuffmanTablesFit(const Bytes& file, std::size_t at, int length) {
    constexpr int kCountsAndClass = 17;
    constexpr int kMostSymbols = 256;
    const auto byteAt = [&](std::size_t i) -> int { return i < file.size() ? file[i] : 0; };
    while (length > 0) {
        int symbols = 0;
        for (int i = 1; i < kCountsAndClass; ++i) symbols += byteAt(at + i);
        if (symbols > kMostSymbols) return false;
        at += kCountsAndClass + symbols;
        length -= kCountsAndClass + symbols;
    }
    return true;
}

// stb_image 2.27 takes a Huffman table's symbol count on trust and writes past the
// table when the counts add up to more than 256 (later versions refuse it). Such a
// table is looked for wherever the decoder may meet one: in every marker segment, before
// and between the scans, whose coded data runs to the next 0xFF that is not followed by
// stuffing (00), fill (FF) or a marker that stands alone (01, D0 to D9).
bool JpegTablesFit(const Bytes& file) {
    constexpr std::uint8_t kMarker = 0xFF;
    constexpr std::uint8_t kHuffmanTables = 0xC4;
    const auto standsAlone = [](std::uint8_t code) {
        return code == 0x00 || code == kMarker || code == 0x01 || (code >= 0xD0 && code <= 0xD9);
    };
    if (file.empty() || file[0] != kMarker) return true;  // not a JPEG
    std::size_t at = 0;
    while (at + 4 <= file.size()) {
        const std::uint8_t code = file[at + 1];
        if (file[at] != kMarker || standsAlone(code)) {
            ++at;
            continue;
        }
        const int length = (file[at + 2] << 8 | file[at + 3]) - 2;
        if (code == kHuffmanTables && !HuffmanTablesFit(file, at + 4, length)) return false;
        at += 4 + static_cast<std::size_t>(std::max(length, 0));
    }
    return true;
}

// The size the file's header claims, read before anything of that size is allocated.
bool ClaimsAcceptableSize(const Bytes& fileContent) {
    Source source(fileContent);
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    return stbi_info_from_callbacks(&Source::kCallbacks, &source, &width, &height,
                                    &channelsInFile) &&
           AcceptableSide(width) && AcceptableSide(height);
}

}  // namespace

bool DecodePicture(const Bytes& fileContent, Picture& picture) {
    if (LooksLikeBmp(fileContent)) return DecodeBmp(fileContent, picture);
    // The decoders count the bytes they have read in an int.
    if (fileContent.size() > static_cast<std::size_t>(INT_MAX) || !JpegTablesFit(fileContent) ||
        !ClaimsAcceptableSize(fileContent))
        return false;
    Source source(fileContent);
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_callbacks(&Source::kCallbacks, &source, &width, &height, &channelsInFile,
                                 kChannels),
        stbi_image_free);
    if (!pixels || source.wentPastEnd() || !AcceptableSide(width) || !AcceptableSide(height))
        return false;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels.get(),
                        pixels.get() + static_cast<std::size_t>(width) * height * kChannels);
    return true;
}

bool LoadPictureFile(const std::string& path, Picture& picture) {
    Bytes content;
    return ReadWholeFile(path, content) && DecodePicture(content, picture);
}

}  // namespace qm
