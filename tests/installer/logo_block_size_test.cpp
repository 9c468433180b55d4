// A logo's settings block beside the PNG that ImageMagick writes of the same pixels: the
// block, with the picture packed, is no larger, and gives back every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "installer/settings_block.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;

bool Opaque(const Picture& picture) {
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 0xFF) return false;
    return true;
}

// The pixels as a netpbm file, which ImageMagick reads as they are: RGB when every pixel
// is opaque, so that the PNG needs no alpha either.
Bytes Netpbm(const Picture& picture) {
    const bool opaque = Opaque(picture);
    const std::string size = std::to_string(picture.width) + " " + std::to_string(picture.height);
    const std::string header =
        opaque ? "P6\n" + size + "\n255\n"
               : "P7\nWIDTH " + std::to_string(picture.width) + "\nHEIGHT " +
                     std::to_string(picture.height) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    Bytes out(header.begin(), header.end());
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        out.insert(out.end(), picture.rgba.begin() + i, picture.rgba.begin() + i + (opaque ? 3 : 4));
    return out;
}

std::size_t PngSizeByImageMagick(const Picture& picture, const TempFolder& folder) {
    folder.WriteBytes("pixels.pam", Netpbm(picture));
    const std::string command = std::string(QM_CONVERT) + " '" + folder.File("pixels.pam") +
                                "' -strip 'png:" + folder.File("pixels.png") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Bytes png;
    EXPECT_TRUE(ReadWholeFile(folder.File("pixels.png"), png));
    return png.size();
}

class LogoBlockSizeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LogoBlockSizeTest, IsAtMostThePngOfTheSamePixelsAndGivesThemBack) {
    Picture logo;
    ASSERT_TRUE(LoadPictureFile(std::string(QM_TEST_DATA) + "/" + GetParam(), logo));
    TempFolder folder;
    const std::size_t png = PngSizeByImageMagick(logo, folder);
    ASSERT_GT(png, 0u);

    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string("Demo"));
    bag.Write("Picture", std::int16_t{0});
    bag.Write("Image", logo);
    // A one-byte Launcher: the block takes its byte, so the file is the block alone.
    Bytes file{0};
    AppendSettingsBlock(file, bag);
    const std::size_t block = file.size();
    RecordProperty("block_bytes", std::to_string(block));
    RecordProperty("png_bytes", std::to_string(png));
    std::cout << GetParam() << ": " << logo.width << " x " << logo.height << ", block " << block
              << " bytes, PNG " << png << " bytes, raw " << logo.rgba.size() << " bytes\n";
    EXPECT_LE(block, png);

    const PropertyBag read = ParseSettingsBlock(file);
    const Picture* restored = read.ReadPicture("Image");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(*restored, logo);
}

INSTANTIATE_TEST_SUITE_P(Logos, LogoBlockSizeTest,
                         ::testing::Values("logo_photo.jpg", "logo_flat.png", "logo_flat.gif",
                                           "logo_flat_alpha.png"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
}  // namespace qm
