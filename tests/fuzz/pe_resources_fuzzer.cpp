// What a game's runtime may hold where the Launcher looks for its icon: the input is read
// as a whole file, and as the resource section of a small PE image, so that the mutations
// reach the tree behind the headers. What reads must write into the Launcher and read back
// as it was written.
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "common/byte_stream.h"
#include "installer/pe_resources.h"

namespace {

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kAlignment = 0x200;

void Put32(qm::Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(qm::Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 32-bit image with one section that holds `tree` as its resource tree (none when empty),
// and a spare last byte, as the Launcher has.
qm::Bytes Image(std::span<const std::uint8_t> tree) {
    constexpr std::size_t pe = 0x40, optional = pe + 24;
    const std::uint32_t rawSize = (static_cast<std::uint32_t>(tree.size()) + kAlignment - 1) / kAlignment * kAlignment;
    qm::Bytes image(kAlignment + rawSize + 1, 0);
    image[0] = 'M';
    image[1] = 'Z';
    Put32(image, 0x3C, pe);
    Put32(image, pe, 0x00004550);
    Put16(image, pe + 4, 0x14C);
    Put16(image, pe + 6, 1);
    Put16(image, pe + 20, 224);
    Put16(image, optional, 0x10B);
    Put32(image, optional + 32, 0x1000);
    Put32(image, optional + 36, kAlignment);
    Put32(image, optional + 56, kSectionRva + (rawSize + 0xFFF) / 0x1000 * 0x1000);
    Put32(image, optional + 60, kAlignment);
    Put32(image, optional + 92, 16);
    if (!tree.empty()) {
        Put32(image, optional + 96 + 16, kSectionRva);
        Put32(image, optional + 96 + 20, static_cast<std::uint32_t>(tree.size()));
    }
    const std::size_t section = optional + 224;
    image[section] = '.';
    Put32(image, section + 8, static_cast<std::uint32_t>(tree.size()));
    Put32(image, section + 12, kSectionRva);
    Put32(image, section + 16, rawSize);
    Put32(image, section + 20, kAlignment);
    std::copy(tree.begin(), tree.end(), image.begin() + kAlignment);
    return image;
}

auto Fields(const qm::Resource& r) {
    return std::tie(r.type.name, r.type.id, r.name.name, r.name.id, r.language.name, r.language.id,
                    r.codePage, r.data);
}

bool Same(const std::vector<qm::Resource>& a, const std::vector<qm::Resource>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fields(a[i]) != Fields(b[i])) return false;
    return true;
}

// Written into the Launcher, what was read reads back; written again, it stays the same.
void CheckWrittenBack(const std::vector<qm::Resource>& read) {
    const qm::Bytes launcher = Image({});
    qm::Bytes once = launcher;
    if (!qm::ReplaceResources(once, read)) __builtin_trap();
    if (once.back() != launcher.back()) __builtin_trap();
    std::vector<qm::Resource> first;
    if (!qm::ReadResources(once, first) || first.size() > read.size()) __builtin_trap();
    qm::Bytes twice = launcher;
    std::vector<qm::Resource> second;
    if (!qm::ReplaceResources(twice, first) || !qm::ReadResources(twice, second)) __builtin_trap();
    if (!Same(first, second)) __builtin_trap();
}

void Examine(const qm::Bytes& runtime) {
    std::vector<qm::Resource> resources;
    if (qm::ReadResources(runtime, resources)) CheckWrittenBack(resources);
    qm::Bytes launcher = Image({});
    const qm::Bytes before = launcher;
    if (!qm::TakeOverRuntimeIcons(launcher, runtime) && launcher != before) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    Examine(qm::Bytes(input.begin(), input.end()));
    if (!input.empty()) Examine(Image(input));
    return 0;
}
