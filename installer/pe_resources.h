// The icon and version information that the shell shows for a program, read from one
// Windows executable image and carried into another: the Launcher that stands in for the
// game's runtime as RPG_RT.exe shows the game's own icon and version.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/files.h"

namespace qm {

// A resource's type, name or language: a number, or a name of UTF-16 code units.
struct ResourceKey {
    std::u16string name;  // empty: the key is `id`
    std::uint16_t id = 0;
    bool operator==(const ResourceKey&) const = default;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    ResourceKey language;
    std::uint32_t codePage = 0;
    Bytes data;
};

inline constexpr std::uint16_t kIconType = 3;        // RT_ICON
inline constexpr std::uint16_t kIconGroupType = 14;  // RT_GROUP_ICON
inline constexpr std::uint16_t kVersionType = 16;    // RT_VERSION

// The image's resources. False for bytes that are no PE image, or whose resource tree
// points outside the file or holds more than a program could use.
bool ReadResources(const Bytes& image, std::vector<Resource>& resources);

// Reads `size` bytes of an image file from `offset` on.
using ImagePartReader =
    std::function<bool(std::uint64_t offset, std::uint32_t size, Bytes& content)>;

// From an image file's first bytes `head`, a smaller image of its headers and the one
// section that holds its resource tree, whose resources read as the whole file's do: a
// runtime's icon without reading all of the runtime. False when `head` is no PE image, does
// not hold the section table, or has no resource tree in a section.
bool ReadResourceImage(const Bytes& head, const ImagePartReader& read, Bytes& image);

// The image with `resources` as its whole resource tree (the first of two with the same
// type, name and language counts), in a new section after its last one; what followed the
// sections' data in the file still ends it. False, and the image untouched, when it is no
// PE image that can take another section: signed, with a symbol table, or without room
// for one more section header.
bool ReplaceResources(Bytes& image, const std::vector<Resource>& resources);

// What the CheckSum field of the image's optional header is to hold, computed with that
// field zero.
std::uint32_t PeImageChecksum(const Bytes& image);

// The Launcher's image with the runtime's icon groups and icons, and its version resource,
// in place of its own (each kind only where the runtime has it), as ReplaceResources puts
// them: the Launcher's spare last byte, which the settings block is written over, still
// ends the file. False, and the image untouched, when the runtime has none of them or
// either image does not read.
bool TakeOverRuntimeIcons(Bytes& launcher, const Bytes& runtime);

}  // namespace qm
