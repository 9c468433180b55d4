/*
 * Checks the text form of the mouse settings and the block that carries a property bag at the end
 * of a file. The block starts over the file's last byte with a 12-byte header of tag, dimensions,
 * byte count and lower bound; the bag and a 4-byte trailer holding the block's one-based position
 * follow. Reading starts from that trailer, so the block written last is the one found. The broken
 * cases change one good file at a time and expect an empty bag.
 */
#include "installer/settings_block.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/byte_stream.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;
using translator::MouseFlags;

// 0x9000 in hex. The fixed offsets in the layout test below are worked out from this size and have
// to change with it.
constexpr std::size_t kLauncherSize = 36864;

// Stands in for the Launcher image: no byte repeats its neighbour, the last one is spare.
Bytes LauncherImage(std::size_t size = kLauncherSize) {
    Bytes image(size);
    // Gives 1, 8, 15 and so on, between 1 and 251 and never 0, so bytes moved by one place show up
    // in a comparison.
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
    image.back() = 0;
    return image;
}

PropertyBag MouseAndTitle() {
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string("Demo"));
    return bag;
}

// Takes the file by value, so the caller keeps the bytes from before the block for comparison.
Bytes WithBlock(Bytes file, const PropertyBag& bag) {
    AppendSettingsBlock(file, bag);
    return file;
}

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

struct MausCase {
    const char* name;
    MouseFlags flags;
    int power;
    const char* text;
};

class MausTextTest : public ::testing::TestWithParam<MausCase> {};

// The flags always take six characters, so whatever follows is the power, without padding:
// 11111112 is six set flags and the power 12.
TEST_P(MausTextTest, SixFlagsThenThePower) {
    EXPECT_EQ(MausText(GetParam().flags, GetParam().power), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MausTextTest,
    ::testing::Values(MausCase{"Initial", {1, 1, 1, 1, 1, 1}, 6, "1111116"},
                      MausCase{"PowerTwelve", {1, 1, 1, 1, 1, 1}, 12, "11111112"},
                      MausCase{"PowerZero", {1, 1, 1, 1, 1, 1}, 0, "1111110"},
                      MausCase{"FlagsInOrder", {1, 0, 0, 1, 0, 1}, 3, "1001013"},
                      MausCase{"NoFlags", {0, 0, 0, 0, 0, 0}, 10, "00000010"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsBlockTest, TheLaunchersLastByteCarriesTheBlocksFirst) {
    const PropertyBag bag = MouseAndTitle();
    const Bytes content = bag.Serialize();
    const std::size_t n = content.size();
    const Bytes image = LauncherImage();
    const Bytes file = WithBlock(image, bag);

    // 36,863 bytes kept, 12 of header, n of content and 4 of trailer.
    ASSERT_EQ(file.size(), 36879 + n);
    EXPECT_EQ(Slice(file, 0, 36863), Slice(image, 0, 36863));
    EXPECT_EQ(Slice(file, 36863, 2), (Bytes{0x11, 0x20}));  // tag
    EXPECT_EQ(Slice(file, 36865, 2), (Bytes{0x01, 0x00}));  // one dimension
    Bytes count;
    // AppendLittleEndian writes as many bytes as its argument's type has, so the cast makes the
    // count four bytes long.
    AppendLittleEndian(count, static_cast<std::int32_t>(n));
    EXPECT_EQ(Slice(file, 36867, 4), count);
    EXPECT_EQ(Slice(file, 36871, 4), (Bytes{0, 0, 0, 0}));  // lower bound
    EXPECT_EQ(Slice(file, 36875, n), content);
    EXPECT_EQ(Slice(file, file.size() - 4, 4), (Bytes{0x00, 0x90, 0x00, 0x00}));  // 36,864
}

TEST(SettingsBlockTest, AWrittenBlockReadsBackFromTheFile) {
    TempFolder folder;
    const PropertyBag bag = MouseAndTitle();
    folder.WriteBytes("RPG_RT.exe", WithBlock(LauncherImage(), bag));
    EXPECT_EQ(ReadSettingsBlock(folder.File("RPG_RT.exe")).entries(), bag.entries());
}

// The second block starts over the last byte of the first one's trailer, so it adds 12 + 4 - 1 =
// 15 bytes besides its content. The first bag's bytes stay in the file but are no longer reached.
TEST(SettingsBlockTest, OfTwoBlocksTheSecondCounts) {
    PropertyBag second;
    second.Write("Title", std::string("Zweites Spiel"));
    const Bytes once = WithBlock(LauncherImage(), MouseAndTitle());
    const Bytes twice = WithBlock(once, second);
    EXPECT_EQ(twice.size(), once.size() + 15 + second.Serialize().size());
    EXPECT_EQ(ParseSettingsBlock(twice).entries(), second.entries());
}

// The spare last byte is what the block starts over; an empty file has none, so there
// the block starts at the first position and the trailer says 1.
TEST(SettingsBlockTest, AnEmptyFileGetsTheBlockAtItsFirstPosition) {
    const PropertyBag bag = MouseAndTitle();
    const Bytes file = WithBlock({}, bag);
    ASSERT_EQ(file.size(), 16 + bag.Serialize().size());
    EXPECT_EQ(Slice(file, 0, 2), (Bytes{0x11, 0x20}));
    EXPECT_EQ(Slice(file, file.size() - 4, 4), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(ParseSettingsBlock(file).entries(), bag.entries());
}

TEST(SettingsBlockTest, AMissingFileReadsAsAnEmptyBag) {
    TempFolder folder;
    EXPECT_TRUE(ReadSettingsBlock(folder.File("RPG_RT.exe")).empty());
}

// Where the parts of the one block of a file stand.
struct Layout {
    // Needs a file of at least four bytes with a good trailer. For the 64-byte image the trailer
    // says 64, so begin is 63, the count stands at 67 and the content at 75.
    explicit Layout(const Bytes& file) : trailer(file.size() - 4) {
        ByteReader reader(std::span<const std::uint8_t>(file).subspan(trailer));
        begin = static_cast<std::size_t>(reader.Read<std::int32_t>()) - 1;
    }
    std::size_t trailer;
    std::size_t begin;
    std::size_t count() const { return begin + 4; }
    std::size_t content() const { return begin + 12; }
};

void Put(Bytes& file, std::size_t offset, std::int32_t value) {
    Bytes bytes;
    AppendLittleEndian(bytes, value);
    std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
}

void PutBeginPos(Bytes& file, std::int32_t value) { Put(file, file.size() - 4, value); }

struct BrokenCase {
    const char* name;
    std::function<void(Bytes&)> breakIt;
};

class BrokenBlockTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBlockTest, ReadsAsAnEmptyBag) {
    Bytes file = WithBlock(LauncherImage(64), MouseAndTitle());
    // Shows that the file reads well before it is broken, so the empty bag below is due to the
    // change.
    ASSERT_FALSE(ParseSettingsBlock(file).empty());
    GetParam().breakIt(file);
    EXPECT_TRUE(ParseSettingsBlock(file).empty());
}

// The one-based position of the last byte of the 64-byte image used in the test above; the two
// sizes have to agree.
const std::int32_t kBeginPos = 64;

// Positions are one-based, so size - 3 points at the trailer's first byte and size + 1 just past
// the file. BareLauncherImage has no trailer: its last bytes F4 FB 07 00 read as position 523,252,
// far beyond its 36,864 bytes.
INSTANTIATE_TEST_SUITE_P(
    BadInput, BrokenBlockTest,
    ::testing::Values(
        BrokenCase{"NoBytes", [](Bytes& f) { f.clear(); }},
        BrokenCase{"OneByte", [](Bytes& f) { f = {0x40}; }},
        BrokenCase{"TwoBytes", [](Bytes& f) { f = {0x01, 0x00}; }},
        BrokenCase{"ThreeBytes", [](Bytes& f) { f = Slice(f, f.size() - 3, 3); }},
        BrokenCase{"BeginPosZero", [](Bytes& f) { PutBeginPos(f, 0); }},
        BrokenCase{"BeginPosNegative", [](Bytes& f) { PutBeginPos(f, -1); }},
        BrokenCase{"BeginPosLowest", [](Bytes& f) { PutBeginPos(f, INT32_MIN); }},
        BrokenCase{"BeginPosPastTheEnd", [](Bytes& f) { PutBeginPos(f, static_cast<std::int32_t>(f.size()) + 1); }},
        BrokenCase{"BeginPosOnTheTrailer", [](Bytes& f) { PutBeginPos(f, static_cast<std::int32_t>(f.size()) - 3); }},
        BrokenCase{"BeginPosTakenAsZeroBased", [](Bytes& f) { PutBeginPos(f, kBeginPos - 1); }},
        BrokenCase{"BeginPosOneTooFar", [](Bytes& f) { PutBeginPos(f, kBeginPos + 1); }},
        BrokenCase{"OtherTag", [](Bytes& f) { f[Layout(f).begin] = 0x08; }},
        BrokenCase{"TwoDimensions", [](Bytes& f) { f[Layout(f).begin + 2] = 2; }},
        BrokenCase{"LowerBoundOne", [](Bytes& f) { f[Layout(f).begin + 8] = 1; }},
        BrokenCase{"CountRunsPastTheTrailer", [](Bytes& f) { const Layout l(f); Put(f, l.count(), static_cast<std::int32_t>(l.trailer - l.content() + 1)); }},
        BrokenCase{"CountHuge", [](Bytes& f) { Put(f, Layout(f).count(), INT32_MAX); }},
        BrokenCase{"CountNegative", [](Bytes& f) { Put(f, Layout(f).count(), -1); }},
        // A whole bag, then one stray byte before the trailer: the bag alone reads well,
        // so only the rule that the count reaches the trailer turns it away.
        BrokenCase{"CountStopsShortOfTheTrailer", [](Bytes& f) {
            // Taken before the file grows, as Layout looks for the trailer in the last four bytes.
            const std::size_t trailer = Layout(f).trailer;
            f.push_back(0);
            // Moves the trailer up by one byte. Source and target overlap, so the copy has to run
            // from the back.
            std::copy_backward(f.begin() + static_cast<std::ptrdiff_t>(trailer), f.end() - 1, f.end());
            f[trailer] = 0x5A;
        }},
        BrokenCase{"BagCutShort", [](Bytes& f) {
            const Layout l(f);
            f.erase(f.begin() + static_cast<std::ptrdiff_t>(l.trailer) - 1);
            // The layout dates from before the erase, so this is the old content length less one:
            // the count reaches the trailer again and only the bag is short.
            Put(f, l.count(), static_cast<std::int32_t>(l.trailer - l.content() - 1));
        }},
        BrokenCase{"BagDamaged", [](Bytes& f) { f[Layout(f).content() + 9] ^= 0x20; }},
        BrokenCase{"HeaderOnly", [](Bytes& f) {
            const Layout l(f);
            f.erase(f.begin() + static_cast<std::ptrdiff_t>(l.content()), f.begin() + static_cast<std::ptrdiff_t>(l.trailer));
            // A count of 0 agrees with the erased content, so the header is consistent and the
            // missing bag is what remains wrong.
            Put(f, l.count(), 0);
        }},
        BrokenCase{"BareLauncherImage", [](Bytes& f) { f = LauncherImage(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
