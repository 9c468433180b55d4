// Writes the fuzzer's seed corpus into the folder it is given: Launcher files with real
// blocks, and bare bag contents.
#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const qm::PropertyBag mouse = Bag(true, false, "Demo");
    // This title has bytes above 0x7F, unlike the ASCII one of the other bags.
    const qm::PropertyBag logo = Bag(false, true, "\x83\x51\x81\x5B\x83\x80");
    const qm::PropertyBag both = Bag(true, true, "Demo");
    // The chain stops at the first failed save, leaving the later seeds unwritten. The bare bags
    // suit the fuzzer's second read, which replaces the input's last four bytes with a fresh
    // checksum.
    bool saved = Save(folder, "mouse_block", WithBlock(LauncherImage(), mouse)) &&
                 Save(folder, "logo_block", WithBlock(LauncherImage(), logo)) &&
                 Save(folder, "two_blocks", WithBlock(WithBlock(LauncherImage(), mouse), both)) &&
                 Save(folder, "empty_bag_block", WithBlock(LauncherImage(), qm::PropertyBag())) &&
                 Save(folder, "mouse_bag", mouse.Serialize()) &&
                 Save(folder, "both_bag", both.Serialize());
    return saved ? 0 : 1;
}
