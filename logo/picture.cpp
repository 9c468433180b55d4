#include "logo/picture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

// Only the formats the logo dialog offers, and PNG, which costs nothing more. The
// bytes come from the platform layer, through callbacks (below).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
// A second guard inside the decoders, for sizes that a file reveals only later.
#define STBI_MAX_DIMENSIONS 4096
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
    if (fileContent.size() > static_cast<std::size_t>(INT_MAX) || !ClaimsAcceptableSize(fileContent))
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
