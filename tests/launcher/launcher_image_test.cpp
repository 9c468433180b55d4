// The Launcher image as the build makes it and as the wizard carries it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "installer/settings_block.h"
#ifdef _WIN32
#include "platform/os/resource_win32.h"
#endif

namespace qm {
namespace {

Bytes LauncherImage() {
    std::string path = QM_LAUNCHER_IMAGE;
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    Bytes image;
    EXPECT_TRUE(ReadWholeFile(path, image)) << path;
    return image;
}

std::uint32_t Little(const Bytes& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
    return value;
}

// Where the raw data of the image's last section ends.
std::size_t EndOfSections(const Bytes& image) {
    const std::size_t header = Little(image, 0x3C, 4);
    const std::size_t sections = Little(image, header + 6, 2);
    const std::size_t table = header + 24 + Little(image, header + 20, 2);
    std::size_t end = 0;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t entry = table + 40 * i;
        end = std::max<std::size_t>(end, Little(image, entry + 20, 4) + Little(image, entry + 16, 4));
    }
    return end;
}

TEST(LauncherImageTest, EndsWithASpareByteOutsideEveryPart) {
    const Bytes image = LauncherImage();
    ASSERT_GT(image.size(), 0x40u);
    ASSERT_EQ(image[0], 'M');
    ASSERT_EQ(image[1], 'Z');
    ASSERT_EQ(Little(image, Little(image, 0x3C, 4), 4), 0x4550u);  // "PE\0\0"
    EXPECT_LT(EndOfSections(image), image.size()) << "the last byte belongs to a section";
    EXPECT_EQ(image.back(), 0);
}

TEST(LauncherImageTest, HoldsNoSettingsUntilABlockIsAppended) {
    Bytes image = LauncherImage();
    EXPECT_TRUE(ParseSettingsBlock(image).empty());

    const Bytes bare = image;
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string("Demo"));
    AppendSettingsBlock(image, bag);
    // Only the spare byte is given up to the block.
    EXPECT_TRUE(std::equal(bare.begin(), bare.end() - 1, image.begin()));
    const PropertyBag read = ParseSettingsBlock(image);
    EXPECT_EQ(read.ReadText("Maus"), "1111116");
    EXPECT_EQ(read.ReadText("Title"), "Demo");
}

// The Launcher only reads bags: the writer's picture packer, and zlib's deflate behind it,
// stay in the wizard. zlib's deflate carries its banner wherever it is linked.
TEST(LauncherImageTest, CarriesNoDeflate) {
    const Bytes image = LauncherImage();
    const std::string banner = " deflate ";
    EXPECT_EQ(std::search(image.begin(), image.end(), banner.begin(), banner.end()), image.end());
}

#ifdef _WIN32
// What the wizard links to carry the image: resource type CUSTOM, id 101.
TEST(LauncherImageTest, ResourceHoldsTheImageByteForByte) {
    Bytes carried;
    ASSERT_TRUE(ReadCustomResource(101, carried));
    EXPECT_EQ(carried, LauncherImage());
}
#endif

}  // namespace
}  // namespace qm
