// What an edited or damaged Launcher file may hold, read as the Launcher reads it. The
// input is also taken as the content of a bag with its checksum made good, so that the
// mutations reach the entries behind the checksum as well.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/byte_stream.h"
#include "installer/settings_block.h"
#include "logo/logo_layout.h"
#include "logo/picture_packing.h"

namespace {

// A bag that restored is the one its bytes describe: written again and read again, it
// gives the same entries, and its bytes no longer change. The first write may differ
// from the input, since a packed picture has many byte forms for the same pixels.
void CheckRestored(const qm::PropertyBag& bag) {
    const qm::Bytes written = bag.Serialize();
    const std::optional<qm::PropertyBag> reread = qm::PropertyBag::Deserialize(written);
    if (!reread || reread->entries() != bag.entries()) __builtin_trap();
    if (reread->Serialize() != written) __builtin_trap();
    qm::Bytes file;
    qm::AppendSettingsBlock(file, bag);
    if (qm::ParseSettingsBlock(file).entries() != bag.entries()) __builtin_trap();
}

// The Launcher's own reads: each must come back empty or whole, never crash.
void ReadAsTheLauncherDoes(const qm::PropertyBag& bag) {
    const std::string maus = bag.ReadText("Maus");
    const std::string title = bag.ReadText("Title");
    const std::optional<std::int16_t> frame = bag.ReadInteger("Picture");
    if (const qm::Picture* image = bag.ReadPicture("Image")) {
        if (image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
            __builtin_trap();
    }
    (void)maus, (void)title, (void)frame;
}

// The Launcher leaves the logo packed and unpacks it straight into the drawn form: a bag
// read whole reads so too, with the same pixels; one that does not, has a picture that
// does not unpack.
void CheckLeftPacked(std::span<const std::uint8_t> content, const std::optional<qm::PropertyBag>& whole) {
    constexpr std::uint32_t kBackground = 0x00E1FFFF;
    const std::optional<qm::PropertyBag> packed =
        qm::PropertyBag::Deserialize(content, qm::PropertyBag::Pictures::LeavePacked);
    if (whole && !packed) __builtin_trap();
    if (!packed) return;
    bool allUnpack = true;
    for (const auto& [key, value] : packed->entries()) {
        const auto bytes = packed->PackedPicture(key);
        if (!bytes) continue;
        const std::optional<qm::ScreenPicture> shown =
            qm::UnpackPictureOver(bytes->bytes, kBackground, bytes->layout);
        allUnpack = allUnpack && shown;
        if (whole && (!shown || shown->bgrx != qm::ComposeOverBackground(*whole->ReadPicture(key), kBackground)))
            __builtin_trap();
    }
    if (!whole && allUnpack) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qm::Bytes file(data, data + size);
    ReadAsTheLauncherDoes(qm::ParseSettingsBlock(file));

    if (size < 4) return 0;
    qm::Bytes content(file.begin(), file.end() - 4);
    qm::AppendLittleEndian(content, qm::Crc32(content));
    const std::optional<qm::PropertyBag> bag = qm::PropertyBag::Deserialize(content);
    if (bag) {
        CheckRestored(*bag);
        ReadAsTheLauncherDoes(*bag);
    }
    CheckLeftPacked(content, bag);
    return 0;
}
