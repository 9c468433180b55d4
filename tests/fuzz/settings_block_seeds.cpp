// Writes the fuzzer's seed corpus into the folder it is given: Launcher files with real
// blocks, and bare bag contents.
#include <cstdio>
#include <string>
#include <vector>
#include <algorithm>

#include <zlib.h>

#include "common/byte_stream.h"
#include "installer/settings_block.h"

namespace {

// A small stand-in for the Launcher image, ending in its spare byte.
qm::Bytes LauncherImage() { return {'M', 'Z', 0x90, 0x00, 0x03, 0x00, 0x00, 0x00}; }

// Each channel byte is its index times 41, kept modulo 256: index 6 gives 246, index 7 gives 287,
// stored as 31. Alpha therefore varies from pixel to pixel too.
qm::Picture Logo() {
    qm::Picture logo{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i) logo.rgba.push_back(static_cast<std::uint8_t>(i * 41));
    return logo;
}

// The title goes in whatever the flags say. Picture and Image are written together or not at all.
qm::PropertyBag Bag(bool mouse, bool picture, const std::string& title) {
    qm::PropertyBag bag;
    if (mouse) bag.Write("Maus", std::string("1011112"));
    bag.Write("Title", title);
    if (picture) {
        bag.Write("Picture", std::int16_t{1});
        bag.Write("Image", Logo());
    }
    return bag;
}

bool Save(const std::string& folder, const std::string& name, const qm::Bytes& bytes) {
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the condition, so the file is closed even after a short write. A
    // failed close counts as well, since buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && written;
}

// Takes the file by value and returns it, so calls can nest to stack one block behind another.
qm::Bytes WithBlock(qm::Bytes file, const qm::PropertyBag& bag) {
    qm::AppendSettingsBlock(file, bag);
    return file;
}

qm::Bytes Zlib(const qm::Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    qm::Bytes stream(size);
    compress(stream.data(), &size, data.data(), static_cast<uLong>(data.size()));
    stream.resize(size);
    return stream;
}

// A 2 x 3 RGB picture packed by hand, each row unfiltered: in `strips` strips of a row or
// two, or, with none, as the one stream that bags of version 2 hold.
qm::Bytes PackedByHand(int strips) {
    qm::Bytes packed = {2, 0, 0, 0, 3, 0, 0, 0, 3};
    std::vector<qm::Bytes> streams;
    for (int i = 0, y = 0; i < std::max(strips, 1); ++i) {
        qm::Bytes rows;
        for (const int end = strips ? 3 * (i + 1) / strips : 3; y < end; ++y)
            rows.insert(rows.end(), {0, std::uint8_t(y), 2, 3, 4, 5, std::uint8_t(6 * y)});
        streams.push_back(Zlib(rows));
    }
    if (strips) {
        packed.push_back(static_cast<std::uint8_t>(strips));
        for (const qm::Bytes& stream : streams)
            qm::AppendLittleEndian(packed, static_cast<std::uint32_t>(stream.size()));
    }
    for (const qm::Bytes& stream : streams) qm::AppendBytes(packed, stream);
    return packed;
}

void AppendRun(qm::Bytes& out, const qm::Bytes& run) {
    qm::AppendLittleEndian(out, static_cast<std::uint32_t>(run.size()));
    qm::AppendBytes(out, run);
}

// A bag of the given version with a title and that picture, sealed with its checksum.
qm::Bytes BagWithPicture(std::uint16_t version, const qm::Bytes& packed) {
    qm::Bytes bag = {'Q', 'M', 'P', 'B'};
    qm::AppendLittleEndian(bag, version);
    qm::AppendLittleEndian(bag, std::uint32_t{2});
    AppendRun(bag, {'T', 'i', 't', 'l', 'e'});
    bag.push_back(1);  // text
    AppendRun(bag, {'D', 'e', 'm', 'o'});
    AppendRun(bag, {'I', 'm', 'a', 'g', 'e'});
    bag.push_back(3);  // picture
    AppendRun(bag, packed);
    qm::AppendLittleEndian(bag, qm::Crc32(bag));
    return bag;
}

// A hand-made seed is worth its place only when it restores.
bool SaveRestoring(const std::string& folder, const std::string& name, const qm::Bytes& bag) {
    if (!qm::PropertyBag::Deserialize(bag)) {
        std::fprintf(stderr, "the seed %s does not restore\n", name.c_str());
        return false;
    }
    return Save(folder, name, bag);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const qm::PropertyBag mouse = Bag(true, false, "Demo");
    const qm::PropertyBag logo = Bag(false, true, "\x83\x51\x81\x5B\x83\x80");
    const qm::PropertyBag both = Bag(true, true, "Demo");
    bool saved = Save(folder, "mouse_block", WithBlock(LauncherImage(), mouse)) &&
                 Save(folder, "logo_block", WithBlock(LauncherImage(), logo)) &&
                 Save(folder, "two_blocks", WithBlock(WithBlock(LauncherImage(), mouse), both)) &&
                 Save(folder, "empty_bag_block", WithBlock(LauncherImage(), qm::PropertyBag())) &&
                 Save(folder, "mouse_bag", mouse.Serialize()) &&
                 Save(folder, "both_bag", both.Serialize()) &&
                 SaveRestoring(folder, "three_strips_bag", BagWithPicture(3, PackedByHand(3))) &&
                 SaveRestoring(folder, "one_stream_bag_of_version_2", BagWithPicture(2, PackedByHand(0)));
    return saved ? 0 : 1;
}
