#include "installer/pe_resources.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>

#include "common/byte_stream.h"

namespace qm {
namespace {

constexpr std::uint16_t kDosMagic = 0x5A4D;      // "MZ"
constexpr std::uint32_t kPeMagic = 0x00004550;   // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kSecurityDirectory = 4;
// IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ, as linkers mark .rsrc.
constexpr std::uint32_t kResourceSectionFlags = 0x40000040;

// In a table entry: the name field holds a string's offset, the target another table's.
constexpr std::uint32_t kNamedEntry = 0x80000000;
constexpr std::uint32_t kSubtable = 0x80000000;
constexpr std::uint32_t kTableSize = 16;
constexpr std::uint32_t kEntrySize = 8;
constexpr std::uint32_t kDataEntrySize = 16;
constexpr int kLevels = 3;  // type, name, language
// Far beyond what a program carries; tables that share subtables must not make the walk
// through a damaged file take ever longer.
constexpr std::size_t kMaxResources = 4096;
constexpr std::size_t kMaxEntriesVisited = 16 * kMaxResources;

// Little-endian fields at file offsets; a field past the end reads 0 and spoils ok().
// Offsets are 64-bit, so that no sum of fields from the file wraps around.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    template <std::unsigned_integral T>
    T Get(std::uint64_t at) {
        if (at > bytes_.size() || bytes_.size() - at < sizeof(T)) {
            ok_ = false;
            return 0;
        }
        ByteReader reader(bytes_.subspan(static_cast<std::size_t>(at), sizeof(T)));
        return reader.Read<T>();
    }
    bool ok() const { return ok_; }

private:
    std::span<const std::uint8_t> bytes_;
    bool ok_ = true;
};

template <std::unsigned_integral T>
void Put(Bytes& bytes, std::uint64_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[static_cast<std::size_t>(at) + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Align(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

bool IsPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

// Where the headers of a PE image stand, and its sections.
struct PeImage {
    std::uint64_t fileHeader;
    std::uint64_t optionalHeader;
    std::uint64_t dataDirectories;
    std::uint32_t directoryCount;
    std::uint64_t sectionTable;
    std::vector<Section> sections;

    std::uint64_t Directory(std::uint32_t index) const { return dataDirectories + 8ull * index; }
    std::uint64_t SizeOfInitializedData() const { return optionalHeader + 8; }
    std::uint64_t SectionAlignment() const { return optionalHeader + 32; }
    std::uint64_t FileAlignment() const { return optionalHeader + 36; }
    std::uint64_t SizeOfImage() const { return optionalHeader + 56; }
    std::uint64_t SizeOfHeaders() const { return optionalHeader + 60; }
    std::uint64_t CheckSum() const { return optionalHeader + 64; }
};

std::optional<PeImage> ParsePe(const Bytes& image) {
    Fields fields(image);
    if (fields.Get<std::uint16_t>(0) != kDosMagic) return std::nullopt;
    const std::uint64_t signature = fields.Get<std::uint32_t>(0x3C);
    if (fields.Get<std::uint32_t>(signature) != kPeMagic) return std::nullopt;
    PeImage pe;
    pe.fileHeader = signature + 4;
    const std::uint16_t sectionCount = fields.Get<std::uint16_t>(pe.fileHeader + 2);
    const std::uint16_t optionalSize = fields.Get<std::uint16_t>(pe.fileHeader + 16);
    pe.optionalHeader = pe.fileHeader + 20;
    const std::uint16_t magic = fields.Get<std::uint16_t>(pe.optionalHeader);
    if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
    const bool wide = magic == kPe32PlusMagic;
    pe.dataDirectories = pe.optionalHeader + (wide ? 112 : 96);
    pe.directoryCount = fields.Get<std::uint32_t>(pe.optionalHeader + (wide ? 108 : 92));
    pe.sectionTable = pe.optionalHeader + optionalSize;
    if (pe.Directory(std::min<std::uint32_t>(pe.directoryCount, 16)) > pe.sectionTable)
        return std::nullopt;
    pe.directoryCount = std::min<std::uint32_t>(pe.directoryCount, 16);
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t header = pe.sectionTable + kSectionHeaderSize * i;
        pe.sections.push_back({fields.Get<std::uint32_t>(header + 12), fields.Get<std::uint32_t>(header + 8),
                               fields.Get<std::uint32_t>(header + 16), fields.Get<std::uint32_t>(header + 20)});
    }
    if (!fields.ok()) return std::nullopt;
    return pe;
}

// The file offset of `size` bytes at the address `rva`, when the file holds them whole.
std::optional<std::uint64_t> FileOffset(const PeImage& pe, std::uint64_t fileSize, std::uint32_t rva,
                                        std::uint32_t size) {
    for (const Section& section : pe.sections) {
        if (rva < section.virtualAddress) continue;
        const std::uint64_t into = rva - section.virtualAddress;
        if (into + size > section.rawSize) continue;
        const std::uint64_t offset = section.rawOffset + into;
        if (offset + size > fileSize) return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

// Walks the resource tree of one image, from the tables to the data they name.
class TreeReader {
public:
    TreeReader(const Bytes& image, const PeImage& pe, std::uint64_t tree)
        : image_(image), pe_(pe), fields_(image), tree_(tree) {}

    bool Read(std::vector<Resource>& resources) { return ReadTable(0, 0, resources) && fields_.ok(); }

private:
    bool ReadTable(std::uint32_t table, int level, std::vector<Resource>& resources) {
        const std::uint64_t at = tree_ + table;
        const std::uint32_t entries = std::uint32_t{fields_.Get<std::uint16_t>(at + 12)} +
                                      fields_.Get<std::uint16_t>(at + 14);
        for (std::uint32_t entry = 0; entry < entries; ++entry) {
            if (++visited_ > kMaxEntriesVisited) return false;
            const std::uint64_t field = at + kTableSize + std::uint64_t{kEntrySize} * entry;
            const std::uint32_t name = fields_.Get<std::uint32_t>(field);
            const std::uint32_t target = fields_.Get<std::uint32_t>(field + 4);
            if (!fields_.ok() || !ReadKey(name, keys_[level])) return false;
            const bool subtable = (target & kSubtable) != 0;
            if (subtable != (level + 1 < kLevels)) return false;
            const bool read = subtable ? ReadTable(target & ~kSubtable, level + 1, resources)
                                       : ReadData(target, resources);
            if (!read) return false;
        }
        return fields_.ok();
    }

    bool ReadKey(std::uint32_t name, ResourceKey& key) {
        key = {};
        if (!(name & kNamedEntry)) {
            if (name > 0xFFFF) return false;
            key.id = static_cast<std::uint16_t>(name);
            return true;
        }
        const std::uint64_t at = tree_ + (name & ~kNamedEntry);
        const std::uint16_t length = fields_.Get<std::uint16_t>(at);
        if (length == 0) return false;
        for (std::uint16_t i = 0; i < length && fields_.ok(); ++i)
            key.name.push_back(static_cast<char16_t>(fields_.Get<std::uint16_t>(at + 2 + 2ull * i)));
        return fields_.ok();
    }

    bool ReadData(std::uint32_t entry, std::vector<Resource>& resources) {
        const std::uint64_t at = tree_ + entry;
        const std::uint32_t rva = fields_.Get<std::uint32_t>(at);
        const std::uint32_t size = fields_.Get<std::uint32_t>(at + 4);
        const std::uint32_t codePage = fields_.Get<std::uint32_t>(at + 8);
        if (!fields_.ok() || resources.size() >= kMaxResources) return false;
        // Data that entries share counts each time: never more than the file in all.
        dataBytes_ += size;
        if (dataBytes_ > image_.size()) return false;
        const std::optional<std::uint64_t> offset = FileOffset(pe_, image_.size(), rva, size);
        if (!offset) return false;
        const auto first = image_.begin() + static_cast<std::ptrdiff_t>(*offset);
        resources.push_back({keys_[0], keys_[1], keys_[2], codePage, Bytes(first, first + size)});
        return true;
    }

    const Bytes& image_;
    const PeImage& pe_;
    Fields fields_;
    std::uint64_t tree_;
    ResourceKey keys_[kLevels];
    std::size_t visited_ = 0;
    std::uint64_t dataBytes_ = 0;
};

// The order the system's lookup searches tables in: names first, by their code units,
// then numbers, ascending.
struct KeyOrder {
    bool operator()(const ResourceKey& a, const ResourceKey& b) const {
        if (a.name.empty() != b.name.empty()) return !a.name.empty();
        return a.name.empty() ? a.id < b.id : a.name < b.name;
    }
};

using Languages = std::map<ResourceKey, const Resource*, KeyOrder>;
using Names = std::map<ResourceKey, Languages, KeyOrder>;
using Types = std::map<ResourceKey, Names, KeyOrder>;

// A resource section for `types` at the address `rva`: the tables first, then the data
// entries, the names and, 8-byte aligned, the data.
class SectionWriter {
public:
    SectionWriter(const Types& types, std::uint32_t rva) : rva_(rva) {
        std::uint32_t tables = TableSize(types);
        std::uint32_t dataEntries = 0;
        std::uint32_t names = 0;
        for (const auto& [type, byName] : types) {
            names += NameSize(type);
            tables += TableSize(byName);
            for (const auto& [name, byLanguage] : byName) {
                names += NameSize(name);
                tables += TableSize(byLanguage);
                for (const auto& [language, resource] : byLanguage) {
                    names += NameSize(language);
                    dataEntries += kDataEntrySize;
                }
            }
        }
        nextTable_ = 0;
        nextDataEntry_ = tables;
        nextName_ = tables + dataEntries;
        out_.resize(static_cast<std::size_t>(Align(nextName_ + names, 8)));
    }

    Bytes Write(const Types& types) {
        WriteTable(types, [&](const Names& byName) {
            return WriteTable(byName, [&](const Languages& byLanguage) {
                return WriteTable(byLanguage, [&](const Resource* resource) { return WriteData(*resource); });
            });
        });
        return std::move(out_);
    }

private:
    template <typename Map>
    static std::uint32_t TableSize(const Map& map) {
        return kTableSize + kEntrySize * static_cast<std::uint32_t>(map.size());
    }
    static std::uint32_t NameSize(const ResourceKey& key) {
        return key.name.empty() ? 0 : 2 + 2 * static_cast<std::uint32_t>(key.name.size());
    }

    // Writes the table of `map`; each value is written by `child`, which gives the entry's
    // target. Returns the table's target.
    template <typename Map, typename Child>
    std::uint32_t WriteTable(const Map& map, Child child) {
        const std::uint32_t table = nextTable_;
        nextTable_ += TableSize(map);
        const auto named = std::count_if(map.begin(), map.end(), [](const auto& item) { return !item.first.name.empty(); });
        Put(out_, table + 12, static_cast<std::uint16_t>(named));
        Put(out_, table + 14, static_cast<std::uint16_t>(map.size() - static_cast<std::size_t>(named)));
        std::uint32_t entry = table + kTableSize;
        for (const auto& [key, value] : map) {
            Put(out_, entry, WriteKey(key));
            Put(out_, entry + 4, child(value));
            entry += kEntrySize;
        }
        return table | kSubtable;
    }

    std::uint32_t WriteKey(const ResourceKey& key) {
        if (key.name.empty()) return key.id;
        const std::uint32_t at = nextName_;
        Put(out_, at, static_cast<std::uint16_t>(key.name.size()));
        for (std::size_t i = 0; i < key.name.size(); ++i)
            Put(out_, at + 2 + 2 * i, static_cast<std::uint16_t>(key.name[i]));
        nextName_ += NameSize(key);
        return at | kNamedEntry;
    }

    std::uint32_t WriteData(const Resource& resource) {
        const std::uint32_t entry = nextDataEntry_;
        nextDataEntry_ += kDataEntrySize;
        out_.resize(static_cast<std::size_t>(Align(out_.size(), 8)));
        Put(out_, entry, static_cast<std::uint32_t>(rva_ + out_.size()));
        Put(out_, entry + 4, static_cast<std::uint32_t>(resource.data.size()));
        Put(out_, entry + 8, resource.codePage);
        AppendBytes(out_, resource.data);
        return entry;
    }

    std::uint32_t rva_;
    std::uint32_t nextTable_;
    std::uint32_t nextDataEntry_;
    std::uint32_t nextName_;
    Bytes out_;
};

bool IsIcon(const Resource& resource) {
    return resource.type.name.empty() &&
           (resource.type.id == kIconType || resource.type.id == kIconGroupType);
}

bool IsIconGroup(const Resource& resource) {
    return resource.type.name.empty() && resource.type.id == kIconGroupType;
}

bool IsVersion(const Resource& resource) {
    return resource.type.name.empty() && resource.type.id == kVersionType;
}

bool AllZero(const Bytes& bytes, std::uint64_t at, std::uint64_t size) {
    return at + size <= bytes.size() &&
           std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size),
                       [](std::uint8_t byte) { return byte == 0; });
}

// Adds a section holding `types` after the image's last one and points the resource
// directory at it. What follows the sections' data in the file stays at the file's end.
bool AppendResourceSection(Bytes& image, const Types& types) {
    const std::optional<PeImage> pe = ParsePe(image);
    if (!pe || pe->directoryCount <= kResourceDirectory) return false;
    Fields fields(image);
    // A signature covers file offsets, and a symbol table stands after the sections.
    if (pe->directoryCount > kSecurityDirectory &&
        fields.Get<std::uint32_t>(pe->Directory(kSecurityDirectory) + 4) != 0)
        return false;
    if (fields.Get<std::uint32_t>(pe->fileHeader + 8) != 0) return false;
    const std::uint32_t sectionAlignment = fields.Get<std::uint32_t>(pe->SectionAlignment());
    const std::uint32_t fileAlignment = fields.Get<std::uint32_t>(pe->FileAlignment());
    const std::uint32_t headersSize = fields.Get<std::uint32_t>(pe->SizeOfHeaders());
    if (!fields.ok() || !IsPowerOfTwo(sectionAlignment) || !IsPowerOfTwo(fileAlignment)) return false;

    // The new header goes into the headers' spare room, which must be empty.
    const std::uint64_t newHeader = pe->sectionTable + kSectionHeaderSize * pe->sections.size();
    std::uint64_t rawEnd = headersSize;
    std::uint64_t virtualEnd = 0;
    for (const Section& section : pe->sections) {
        if (section.rawSize != 0) {
            if (section.rawOffset < newHeader + kSectionHeaderSize) return false;
            rawEnd = std::max<std::uint64_t>(rawEnd, std::uint64_t{section.rawOffset} + section.rawSize);
        }
        virtualEnd = std::max<std::uint64_t>(
            virtualEnd, std::uint64_t{section.virtualAddress} + std::max(section.virtualSize, section.rawSize));
    }
    if (newHeader + kSectionHeaderSize > headersSize || !AllZero(image, newHeader, kSectionHeaderSize) ||
        rawEnd > image.size() || pe->sections.size() >= 0xFFFF)
        return false;

    const std::uint64_t rva = Align(virtualEnd, sectionAlignment);
    if (rva > 0xFFFFFFFFull) return false;
    const Bytes section = SectionWriter(types, static_cast<std::uint32_t>(rva)).Write(types);
    const std::uint64_t rawOffset = Align(rawEnd, fileAlignment);
    const std::uint64_t rawSize = Align(section.size(), fileAlignment);
    const std::uint64_t imageSize = Align(rva + section.size(), sectionAlignment);
    if (rawOffset + rawSize > 0xFFFFFFFFull || imageSize > 0xFFFFFFFFull) return false;

    Bytes rebuilt(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(rawEnd));
    rebuilt.resize(static_cast<std::size_t>(rawOffset));
    AppendBytes(rebuilt, section);
    rebuilt.resize(static_cast<std::size_t>(rawOffset + rawSize));
    rebuilt.insert(rebuilt.end(), image.begin() + static_cast<std::ptrdiff_t>(rawEnd), image.end());

    constexpr std::uint8_t kName[8] = {'.', 'r', 's', 'r', 'c'};
    std::copy(std::begin(kName), std::end(kName), rebuilt.begin() + static_cast<std::ptrdiff_t>(newHeader));
    Put(rebuilt, newHeader + 8, static_cast<std::uint32_t>(section.size()));
    Put(rebuilt, newHeader + 12, static_cast<std::uint32_t>(rva));
    Put(rebuilt, newHeader + 16, static_cast<std::uint32_t>(rawSize));
    Put(rebuilt, newHeader + 20, static_cast<std::uint32_t>(rawOffset));
    Put(rebuilt, newHeader + 36, kResourceSectionFlags);
    Put(rebuilt, pe->fileHeader + 2, static_cast<std::uint16_t>(pe->sections.size() + 1));
    Put(rebuilt, pe->SizeOfImage(), static_cast<std::uint32_t>(imageSize));
    Put(rebuilt, pe->SizeOfInitializedData(),
        static_cast<std::uint32_t>(fields.Get<std::uint32_t>(pe->SizeOfInitializedData()) + rawSize));
    Put(rebuilt, pe->Directory(kResourceDirectory), static_cast<std::uint32_t>(rva));
    Put(rebuilt, pe->Directory(kResourceDirectory) + 4, static_cast<std::uint32_t>(section.size()));
    if (fields.Get<std::uint32_t>(pe->CheckSum()) != 0) {
        Put(rebuilt, pe->CheckSum(), std::uint32_t{0});
        Put(rebuilt, pe->CheckSum(), PeImageChecksum(rebuilt));
    }
    image = std::move(rebuilt);
    return true;
}

}  // namespace

bool ReadResources(const Bytes& image, std::vector<Resource>& resources) {
    resources.clear();
    const std::optional<PeImage> pe = ParsePe(image);
    if (!pe) return false;
    if (pe->directoryCount <= kResourceDirectory) return true;
    Fields fields(image);
    const std::uint32_t rva = fields.Get<std::uint32_t>(pe->Directory(kResourceDirectory));
    if (!fields.ok()) return false;
    if (rva == 0) return true;
    const std::optional<std::uint64_t> tree = FileOffset(*pe, image.size(), rva, kTableSize);
    if (!tree || !TreeReader(image, *pe, *tree).Read(resources)) {
        resources.clear();
        return false;
    }
    return true;
}

std::uint32_t PeImageChecksum(const Bytes& image) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < image.size(); at += 2) {
        sum += image[at] | (at + 1 < image.size() ? image[at + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + image.size());
}

bool ReadResourceImage(const Bytes& head, const ImagePartReader& read, Bytes& image) {
    const std::optional<PeImage> pe = ParsePe(head);
    if (!pe || pe->directoryCount <= kResourceDirectory) return false;
    Fields fields(head);
    const std::uint32_t headers = fields.Get<std::uint32_t>(pe->SizeOfHeaders());
    const std::uint32_t tree = fields.Get<std::uint32_t>(pe->Directory(kResourceDirectory));
    const std::uint64_t tableEnd = pe->sectionTable + kSectionHeaderSize * pe->sections.size();
    if (!fields.ok() || tree == 0 || headers < tableEnd) return false;
    const auto holder = std::find_if(pe->sections.begin(), pe->sections.end(), [&](const Section& s) {
        return tree >= s.virtualAddress && tree - s.virtualAddress < s.rawSize;
    });
    if (holder == pe->sections.end()) return false;
    Bytes section;
    if (!read(holder->rawOffset, holder->rawSize, section) || section.size() != holder->rawSize)
        return false;
    // Every other section keeps its address but no bytes in the file, so nothing is found
    // there; the resources' section follows the headers at once.
    Bytes smaller;
    if (headers <= head.size())
        smaller.assign(head.begin(), head.begin() + headers);
    else if (!read(0, headers, smaller) || smaller.size() != headers)
        return false;
    for (std::size_t i = 0; i < pe->sections.size(); ++i) {
        const std::uint64_t header = pe->sectionTable + kSectionHeaderSize * i;
        if (pe->sections.begin() + static_cast<std::ptrdiff_t>(i) == holder)
            Put(smaller, header + 20, headers);
        else
            Put(smaller, header + 16, std::uint32_t{0});
    }
    AppendBytes(smaller, section);
    image = std::move(smaller);
    return true;
}

bool TakeOverRuntimeIcons(Bytes& launcher, const Bytes& runtime) {
    std::vector<Resource> theirs;
    std::vector<Resource> ours;
    if (!ReadResources(runtime, theirs) || !ReadResources(launcher, ours)) return false;
    const bool icons = std::any_of(theirs.begin(), theirs.end(), IsIconGroup);
    const bool version = std::any_of(theirs.begin(), theirs.end(), IsVersion);
    if (!icons && !version) return false;
    auto taken = [&](const Resource& resource) {
        return (icons && IsIcon(resource)) || (version && IsVersion(resource));
    };
    std::vector<Resource> resources;
    std::copy_if(theirs.begin(), theirs.end(), std::back_inserter(resources), taken);
    std::copy_if(ours.begin(), ours.end(), std::back_inserter(resources), std::not_fn(taken));
    return ReplaceResources(launcher, resources);
}

bool ReplaceResources(Bytes& image, const std::vector<Resource>& resources) {
    Types types;
    for (const Resource& resource : resources) types[resource.type][resource.name].emplace(resource.language, &resource);
    return AppendResourceSection(image, types);
}

}  // namespace qm
