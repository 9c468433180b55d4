#include "installer/pe_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "installer/settings_block.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "tests/support/shell_icon_win32.h"
#endif

namespace qm {
namespace {

Bytes FileBytes(const std::string& path) {
    Bytes content;
    EXPECT_TRUE(ReadWholeFile(path, content)) << path;
    return content;
}

// The Launcher image as the wizard carries it: a real PE image without resources, its
// last byte spare.
const Bytes& LauncherImage() {
    static const Bytes image = FileBytes(QM_LAUNCHER_IMAGE);
    return image;
}

std::uint32_t Field32(const Bytes& image, std::size_t at) {
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | std::uint32_t{image[at + 3]} << 24;
}
void SetField32(Bytes& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
std::size_t OptionalHeader(const Bytes& image) { return Field32(image, 0x3C) + 24; }
std::size_t CheckSumField(const Bytes& image) { return OptionalHeader(image) + 64; }
std::size_t ResourceDirectoryField(const Bytes& image) { return OptionalHeader(image) + 96 + 2 * 8; }
// The file offset of the last section's data.
std::size_t LastSectionData(const Bytes& image) {
    const std::size_t pe = Field32(image, 0x3C);
    const std::size_t count = image[pe + 6] | image[pe + 7] << 8;
    const std::size_t optionalSize = image[pe + 20] | image[pe + 21] << 8;
    return Field32(image, pe + 24 + optionalSize + 40 * (count - 1) + 20);
}

Resource Made(std::uint16_t type, ResourceKey name, std::uint8_t fill, std::size_t size,
              std::uint16_t language = 0x411) {
    return {{{}, type}, std::move(name), {{}, language}, 0, Bytes(size, fill)};
}

// As the runtime carries them: a named icon group of two icons, and a version.
const std::vector<Resource> kGameResources = {
    Made(kIconGroupType, {u"MAINICON", 0}, 0x14, 34),
    Made(kIconType, {{}, 1}, 0x31, 296),
    Made(kIconType, {{}, 2}, 0x32, 744),
    Made(kVersionType, {{}, 1}, 0x16, 501),
};

Bytes WithResources(const std::vector<Resource>& resources) {
    Bytes image = LauncherImage();
    EXPECT_TRUE(ReplaceResources(image, resources));
    return image;
}

// type/name/language and the bytes, in the order a reader of the tree meets them.
std::vector<std::string> Described(const std::vector<Resource>& resources) {
    std::vector<std::string> lines;
    for (const Resource& resource : resources) {
        auto key = [](const ResourceKey& k) {
            return k.name.empty() ? std::to_string(k.id) : std::string(k.name.begin(), k.name.end());
        };
        lines.push_back(key(resource.type) + "/" + key(resource.name) + "/" + key(resource.language) +
                        " " + std::to_string(resource.data.size()) + " bytes of " +
                        std::to_string(resource.data.empty() ? 0 : resource.data[0]));
    }
    return lines;
}

std::vector<Resource> ResourcesOf(const Bytes& image) {
    std::vector<Resource> resources;
    EXPECT_TRUE(ReadResources(image, resources));
    return resources;
}

TEST(ReplaceResourcesTest, ReadsBackInTheOrderTheLookupSearches) {
    std::vector<Resource> written = kGameResources;
    written.push_back({{u"CUSTOM", 0}, {{}, 101}, {{}, 0}, 1252, Bytes{1, 2, 3}});
    written.push_back(Made(kIconType, {u"B", 0}, 0x33, 5));
    written.push_back(Made(kIconType, {u"A", 0}, 0x34, 5, 0x407));
    written.push_back(Made(kIconType, {u"A", 0}, 0x35, 5, 0x409));
    const std::vector<Resource> read = ResourcesOf(WithResources(written));
    EXPECT_EQ(Described(read),
              (std::vector<std::string>{"CUSTOM/101/0 3 bytes of 1", "3/A/1031 5 bytes of 52",
                                        "3/A/1033 5 bytes of 53", "3/B/1041 5 bytes of 51",
                                        "3/1/1041 296 bytes of 49", "3/2/1041 744 bytes of 50",
                                        "14/MAINICON/1041 34 bytes of 20", "16/1/1041 501 bytes of 22"}));
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front().codePage, 1252u);
}

TEST(ReplaceResourcesTest, KeepsWhatFollowedTheSectionsAtTheEnd) {
    const Bytes& image = LauncherImage();
    const Bytes rebuilt = WithResources(kGameResources);
    ASSERT_GT(rebuilt.size(), image.size());
    EXPECT_EQ(rebuilt.back(), image.back());
    // The sections before stand where they stood.
    const std::size_t newData = LastSectionData(rebuilt);
    EXPECT_TRUE(std::equal(image.begin() + 0x400, image.end() - 1, rebuilt.begin() + 0x400));
    EXPECT_EQ(newData % 0x200, 0u);
    EXPECT_GE(newData, image.size() - 1);
    // The settings block, written over the spare last byte, still ends the file and reads.
    Bytes installed = rebuilt;
    PropertyBag bag;
    bag.Write("Title", std::string("Demo"));
    AppendSettingsBlock(installed, bag);
    EXPECT_EQ(ParseSettingsBlock(installed).ReadText("Title"), "Demo");
    EXPECT_EQ(Described(ResourcesOf(installed)), Described(ResourcesOf(rebuilt)));
}

// The linker's own sum over the image it wrote (without the spare byte) is what the
// computation gives, and the rebuilt image carries its new sum.
TEST(PeImageChecksumTest, AgreesWithTheLinkerAndIsKeptUpToDate) {
    Bytes linked(LauncherImage().begin(), LauncherImage().end() - 1);
    const std::uint32_t stored = Field32(linked, CheckSumField(linked));
    ASSERT_NE(stored, 0u);
    SetField32(linked, CheckSumField(linked), 0);
    EXPECT_EQ(PeImageChecksum(linked), stored);

    Bytes rebuilt = WithResources(kGameResources);
    const std::uint32_t carried = Field32(rebuilt, CheckSumField(rebuilt));
    SetField32(rebuilt, CheckSumField(rebuilt), 0);
    EXPECT_EQ(PeImageChecksum(rebuilt), carried);
}

struct TakeOverCase {
    const char* name;
    std::function<bool(const Resource&)> runtimeHas;  // of kGameResources
    std::vector<std::string> launcherGets;             // empty: the Launcher stays as it is
};

class TakeOverRuntimeIconsTest : public ::testing::TestWithParam<TakeOverCase> {};

// The Launcher with resources of its own: a manifest, an icon group with its icon and a
// version. Each kind the runtime has takes the place of the Launcher's.
TEST_P(TakeOverRuntimeIconsTest, TakesTheKindsTheRuntimeHas) {
    const Bytes launcher = WithResources({Made(24, {{}, 1}, 0x24, 20, 0x409),
                                          Made(kIconGroupType, {{}, 1}, 0x41, 20, 0x409),
                                          Made(kIconType, {{}, 1}, 0x42, 40, 0x409),
                                          Made(kVersionType, {{}, 1}, 0x43, 60, 0x409)});
    std::vector<Resource> runtimeResources;
    std::copy_if(kGameResources.begin(), kGameResources.end(), std::back_inserter(runtimeResources),
                 GetParam().runtimeHas);
    const Bytes runtime = WithResources(runtimeResources);
    Bytes installed = launcher;
    EXPECT_EQ(TakeOverRuntimeIcons(installed, runtime), !GetParam().launcherGets.empty());
    if (GetParam().launcherGets.empty()) {
        EXPECT_EQ(installed, launcher);
    } else {
        EXPECT_EQ(Described(ResourcesOf(installed)), GetParam().launcherGets);
        EXPECT_EQ(installed.back(), launcher.back());
    }
}

bool IsVersionResource(const Resource& resource) { return resource.type.id == kVersionType; }
bool IsIconResource(const Resource& resource) { return resource.type.id != kVersionType; }

INSTANTIATE_TEST_SUITE_P(
    Runtimes, TakeOverRuntimeIconsTest,
    ::testing::Values(
        TakeOverCase{"IconsAndVersion", [](const Resource&) { return true; },
                     {"3/1/1041 296 bytes of 49", "3/2/1041 744 bytes of 50",
                      "14/MAINICON/1041 34 bytes of 20", "16/1/1041 501 bytes of 22",
                      "24/1/1033 20 bytes of 36"}},
        TakeOverCase{"IconsOnly", IsIconResource,
                     {"3/1/1041 296 bytes of 49", "3/2/1041 744 bytes of 50",
                      "14/MAINICON/1041 34 bytes of 20", "16/1/1033 60 bytes of 67",
                      "24/1/1033 20 bytes of 36"}},
        TakeOverCase{"VersionOnly", IsVersionResource,
                     {"3/1/1033 40 bytes of 66", "14/1/1033 20 bytes of 65",
                      "16/1/1041 501 bytes of 22", "24/1/1033 20 bytes of 36"}},
        TakeOverCase{"IconsWithoutTheirGroup", [](const Resource& r) { return r.type.id == kIconType; }, {}},
        TakeOverCase{"None", [](const Resource&) { return false; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An image file in memory, read in parts as ReadResourceImage reads one; counts the bytes.
struct PartReader {
    explicit PartReader(const Bytes& file) : file(file) {}
    ImagePartReader reader() {
        return [this](std::uint64_t offset, std::uint32_t size, Bytes& content) {
            const std::uint64_t from = std::min<std::uint64_t>(offset, file.size());
            const std::uint64_t to = std::min<std::uint64_t>(from + size, file.size());
            content.assign(file.begin() + static_cast<std::ptrdiff_t>(from),
                           file.begin() + static_cast<std::ptrdiff_t>(to));
            read += content.size();
            return true;
        };
    }
    Bytes Head(std::size_t size) const {
        return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(size, file.size())));
    }
    const Bytes& file;
    std::size_t read = 0;
};

// A large runtime's resources from its headers and one section: the same resources, and so
// the same Launcher, as from the whole file, for a head that holds the headers or less.
TEST(ReadResourceImageTest, GivesTheResourcesOfTheWholeFileFromItsResourceSection) {
    Bytes runtime = WithResources(kGameResources);
    const std::size_t imageSize = runtime.size();
    runtime.resize(imageSize + (4 << 20), 0x5A);  // what follows the sections, as a game's data
    Bytes launcherFromWhole = LauncherImage();
    ASSERT_TRUE(TakeOverRuntimeIcons(launcherFromWhole, runtime));
    // The headers end in spare room after the section table: a head may stop before it.
    const std::size_t pe = Field32(runtime, 0x3C);
    const std::size_t tableEnd = pe + 24 + (runtime[pe + 20] | runtime[pe + 21] << 8) +
                                 40 * (runtime[pe + 6] | runtime[pe + 7] << 8);
    ASSERT_LT(tableEnd, Field32(runtime, OptionalHeader(runtime) + 60));
    for (const std::size_t headSize : {std::size_t{4096}, tableEnd}) {
        SCOPED_TRACE(headSize);
        PartReader file(runtime);
        Bytes smaller;
        ASSERT_TRUE(ReadResourceImage(file.Head(headSize), file.reader(), smaller));
        EXPECT_EQ(Described(ResourcesOf(smaller)), Described(ResourcesOf(runtime)));
        EXPECT_LT(file.read + headSize, imageSize);
        Bytes launcher = LauncherImage();
        ASSERT_TRUE(TakeOverRuntimeIcons(launcher, smaller));
        EXPECT_EQ(launcher, launcherFromWhole);
    }
}

TEST(ReadResourceImageTest, AnImageWithoutResourcesGivesNone) {
    PartReader file(LauncherImage());
    Bytes smaller;
    EXPECT_FALSE(ReadResourceImage(file.Head(4096), file.reader(), smaller));
}

// A runtime whose image does not read leaves the Launcher as it is, whatever its damage.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
};

class DamagedRuntimeTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedRuntimeTest, LeavesTheLauncherAsItIs) {
    Bytes runtime = WithResources(kGameResources);
    GetParam().apply(runtime);
    std::vector<Resource> resources;
    EXPECT_FALSE(ReadResources(runtime, resources));
    EXPECT_TRUE(resources.empty());
    Bytes launcher = LauncherImage();
    EXPECT_FALSE(TakeOverRuntimeIcons(launcher, runtime));
    EXPECT_EQ(launcher, LauncherImage());
    // Nor do its headers and resource section read as resources.
    PartReader file(runtime);
    Bytes smaller;
    if (ReadResourceImage(file.Head(4096), file.reader(), smaller)) {
        EXPECT_FALSE(TakeOverRuntimeIcons(launcher, smaller));
        EXPECT_EQ(launcher, LauncherImage());
    }
}

// The root table's first entry and its target.
std::size_t RootEntry(const Bytes& image) { return LastSectionData(image) + 16; }

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRuntimeTest,
    ::testing::Values(
        Damage{"NotAnImage", [](Bytes& image) { image.assign({'r', 'u', 'n', 't', 'i', 'm', 'e'}); }},
        Damage{"Empty", [](Bytes& image) { image.clear(); }},
        Damage{"NoPeSignature", [](Bytes& image) { image[Field32(image, 0x3C)] = 'X'; }},
        Damage{"SignaturePastTheEnd", [](Bytes& image) { SetField32(image, 0x3C, 0xFFFFFFF0); }},
        Damage{"TreeOutsideTheFile",
               [](Bytes& image) { SetField32(image, ResourceDirectoryField(image), 0x7FFFFFF0); }},
        Damage{"CutInTheTree", [](Bytes& image) { image.resize(RootEntry(image) + 6); }},
        Damage{"CutInTheData", [](Bytes& image) { image.resize(image.size() - 400); }},
        Damage{"TooManyEntries",
               [](Bytes& image) { image[RootEntry(image) - 2] = image[RootEntry(image) - 1] = 0xFF; }},
        Damage{"ATableThatHoldsItself",
               [](Bytes& image) { SetField32(image, RootEntry(image) + 4, 0x80000000); }},
        Damage{"TypeEntryNamesData", [](Bytes& image) { SetField32(image, RootEntry(image) + 4, 0x10); }},
        Damage{"NameOutsideTheTree",
               [](Bytes& image) { SetField32(image, RootEntry(image), 0xFFFFFFF0); }},
        Damage{"NumberTooLarge", [](Bytes& image) { SetField32(image, RootEntry(image), 0x10003); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceResourcesTest, AnImageWithoutRoomForAnotherSectionStaysAsItIs) {
    Bytes image = LauncherImage();
    // The headers' spare room, where the new section header would go, holds other bytes.
    const std::size_t pe = Field32(image, 0x3C);
    const std::size_t afterTheTable = pe + 24 + (image[pe + 20] | image[pe + 21] << 8) +
                                      40 * (image[pe + 6] | image[pe + 7] << 8);
    image[afterTheTable + 39] = 0x5A;
    const Bytes before = image;
    EXPECT_FALSE(ReplaceResources(image, kGameResources));
    EXPECT_EQ(image, before);
}

#ifdef _WIN32
// The stand-in runtime, built with windres: the reader takes its tree as the resource
// compiler wrote it, and the system takes the tree this writer writes.
TEST(StandinRuntimeTest, TheLauncherShowsTheRuntimesIconAndVersionInTheShell) {
    const Bytes runtime = FileBytes(QM_STANDIN_GAME);
    std::vector<Resource> resources;
    ASSERT_TRUE(ReadResources(runtime, resources));
    const auto group = std::find_if(resources.begin(), resources.end(), [](const Resource& r) {
        return r.type.id == kIconGroupType && r.name.name == u"MAINICON";
    });
    ASSERT_NE(group, resources.end());
    EXPECT_EQ(group->language.id, 0x411);

    Bytes launcher = LauncherImage();
    ASSERT_TRUE(TakeOverRuntimeIcons(launcher, runtime));
    PropertyBag bag;
    bag.Write("Title", std::string("Demo"));
    AppendSettingsBlock(launcher, bag);
    const testing::TempFolder folder;
    folder.WriteBytes("RPG_RT.exe", launcher);
    folder.WriteBytes("RPG.res", runtime);
    const testing::ShellIcons icons = testing::ShellIconsOf(folder.File("RPG.res"));
    ASSERT_EQ(icons.large.size(), 32u * 32 + 1);
    ASSERT_EQ(icons.small.size(), 16u * 16 + 1);
    EXPECT_EQ(testing::ShellIconsOf(folder.File("RPG_RT.exe")), icons);
    for (const char* name : {"FileDescription", "FileVersion", "ProductName"}) {
        EXPECT_NE(testing::VersionString(folder.File("RPG.res"), name), "") << name;
        EXPECT_EQ(testing::VersionString(folder.File("RPG_RT.exe"), name),
                  testing::VersionString(folder.File("RPG.res"), name))
            << name;
    }
    // The bare Launcher has neither.
    EXPECT_EQ(testing::ShellIconsOf(QM_LAUNCHER_IMAGE), testing::ShellIcons{});
    EXPECT_EQ(testing::VersionString(QM_LAUNCHER_IMAGE, "FileVersion"), "");
}
#endif

}  // namespace
}  // namespace qm
