#include "installer/property_bag.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

#include "common/byte_stream.h"
#include "logo/picture_packing.h"

namespace qm {
namespace {

// A logo-sized picture with every byte different, alpha included.
Picture TestPicture(int width, int height) {
    // The factor 37 is odd, so the values repeat only after 256 bytes; the 24 bytes of a 3 by 2
    // picture start 5, 42, 79 and all differ.
    Picture picture{width, height, {}};
    for (int i = 0; i < width * height * 4; ++i) picture.rgba.push_back(static_cast<std::uint8_t>(i * 37 + 5));
    return picture;
}

PropertyBag EveryKind() {
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    // A Shift-JIS title with a NUL and bytes above 0x7F, kept as they are.
    bag.Write("Title", std::string("\x83\x51\x81\x5B\x83\x80\0\xFF", 8));
    // ReadText gives an empty string for an absent key too, so only the comparison of the entries
    // shows that this one survived.
    bag.Write("Empty", std::string());
    bag.Write("Picture", std::int16_t{1});
    bag.Write("Lowest", std::int16_t{-32768});
    bag.Write("Highest", std::int16_t{32767});
    bag.Write("Image", TestPicture(3, 2));
    return bag;
}

TEST(PropertyBagTest, RestoresEveryKindValueAndOrder) {
    const PropertyBag bag = EveryKind();
    const std::optional<PropertyBag> restored = PropertyBag::Deserialize(bag.Serialize());
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->entries(), bag.entries());
    // The length of 8 is needed: a string made from the literal alone would stop at the NUL, after
    // six bytes.
    EXPECT_EQ(restored->ReadText("Title"), std::string("\x83\x51\x81\x5B\x83\x80\0\xFF", 8));
    EXPECT_EQ(restored->ReadInteger("Lowest"), std::int16_t{-32768});
    ASSERT_NE(restored->ReadPicture("Image"), nullptr);
    EXPECT_EQ(*restored->ReadPicture("Image"), TestPicture(3, 2));
}

// The Launcher reads its bag with the logo left packed and unpacks it itself.
TEST(PropertyBagTest, APictureLeftPackedUnpacksToTheSamePixels) {
    const Bytes content = EveryKind().Serialize();
    const std::optional<PropertyBag> restored =
        PropertyBag::Deserialize(content, PropertyBag::Pictures::LeavePacked);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->ReadText("Title"), std::string("\x83\x51\x81\x5B\x83\x80\0\xFF", 8));
    EXPECT_EQ(restored->ReadInteger("Picture"), std::int16_t{1});
    ASSERT_NE(restored->ReadPicture("Image"), nullptr);
    EXPECT_TRUE(restored->ReadPicture("Image")->empty());
    const auto packed = restored->PackedPicture("Image");
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->layout, PackedLayout::Strips);
    EXPECT_EQ(UnpackPicture(packed->bytes), TestPicture(3, 2));
    EXPECT_FALSE(restored->PackedPicture("Title").has_value());
}

// The checksum holds, the picture does not unpack: a whole read refuses the bag, a read
// that leaves it packed leaves the refusal to the one who unpacks it.
TEST(PropertyBagTest, APictureThatDoesNotUnpackIsRefusedWhenItIsUnpacked) {
    PropertyBag bag;
    bag.Write("Title", std::string("Demo"));
    bag.Write("Image", TestPicture(4, 4));
    Bytes content = bag.Serialize();
    // The packed picture's last byte (its stream's check), then the bag sealed anew.
    content.resize(content.size() - 4);
    content.back() ^= 0x01;
    AppendLittleEndian(content, Crc32(content));
    EXPECT_FALSE(PropertyBag::Deserialize(content).has_value());
    const std::optional<PropertyBag> packed =
        PropertyBag::Deserialize(content, PropertyBag::Pictures::LeavePacked);
    ASSERT_TRUE(packed.has_value());
    ASSERT_TRUE(packed->PackedPicture("Image").has_value());
    EXPECT_FALSE(UnpackPicture(packed->PackedPicture("Image")->bytes).has_value());
}

TEST(PropertyBagTest, WritingOverAPictureLeftPackedDropsItsPackedBytes) {
    const Bytes content = EveryKind().Serialize();
    PropertyBag bag = *PropertyBag::Deserialize(content, PropertyBag::Pictures::LeavePacked);
    bag.Write("Image", TestPicture(1, 1));
    EXPECT_FALSE(bag.PackedPicture("Image").has_value());
    EXPECT_EQ(*bag.ReadPicture("Image"), TestPicture(1, 1));
}

// A restored empty bag and a refused one are different results: the first is an optional holding a
// bag without entries, the second an empty optional.
TEST(PropertyBagTest, AnEmptyBagRestoresEmpty) {
    const std::optional<PropertyBag> restored = PropertyBag::Deserialize(PropertyBag().Serialize());
    ASSERT_TRUE(restored.has_value());
    EXPECT_TRUE(restored->empty());
}

// The new value may be of another kind; the entry still keeps its place, so the order depends on
// when a key was first written.
TEST(PropertyBagTest, WritingAKeyAgainReplacesItsValueInPlace) {
    PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string("Demo"));
    bag.Write("Maus", std::int16_t{3});
    ASSERT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.entries()[0].first, "Maus");
    EXPECT_EQ(bag.ReadInteger("Maus"), std::int16_t{3});
    EXPECT_EQ(bag.entries()[1].first, "Title");
}

// Nothing is converted between kinds: "Picture" holds the integer 1, yet reads as empty text and
// not as "1". Each reader has its own empty answer: "", nullopt or nullptr.
TEST(PropertyBagTest, AnAbsentKeyOrAnotherKindReadsEmpty) {
    const PropertyBag bag = EveryKind();
    EXPECT_EQ(bag.ReadText("Absent"), "");
    EXPECT_EQ(bag.ReadText("Picture"), "");
    EXPECT_EQ(bag.ReadInteger("Absent"), std::nullopt);
    EXPECT_EQ(bag.ReadInteger("Maus"), std::nullopt);
    EXPECT_EQ(bag.ReadPicture("Absent"), nullptr);
    EXPECT_EQ(bag.ReadPicture("Title"), nullptr);
    EXPECT_EQ(bag.Find("maus"), nullptr);  // keys are compared exactly
}

TEST(PropertyBagTest, EveryChangedByteIsNoticed) {
    const Bytes good = EveryKind().Serialize();
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The lowest bit, the highest bit and all bits. None of the masks is zero, so the byte
        // differs from the good one whatever it held.
        for (std::uint8_t change : {0x01, 0x80, 0xFF}) {
            Bytes damaged = good;
            damaged[i] ^= change;
            EXPECT_FALSE(PropertyBag::Deserialize(damaged)) << "byte " << i << " ^ " << int{change};
        }
    }
}

TEST(PropertyBagTest, EveryCutAndAnyAddedByteIsNoticed) {
    const Bytes good = EveryKind().Serialize();
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(PropertyBag::Deserialize(Bytes(good.begin(), good.begin() + length))) << length;
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(PropertyBag::Deserialize(longer));
}

// Bag bytes written out by hand and closed with a good checksum, so that the checks
// behind the checksum are what a case meets.
struct RawBag {
    explicit RawBag(std::uint32_t count, std::uint16_t version = 1, Bytes magic = {'Q', 'M', 'P', 'B'})
        : bytes(std::move(magic)) {
        AppendLittleEndian(bytes, version);
        AppendLittleEndian(bytes, count);
    }
    // Keys, texts and packed pictures are all stored as a length and then the bytes. The length is
    // passed separately so that a case can claim more than it supplies; the overload below states
    // the true size.
    RawBag& Run(const std::string& text, std::uint32_t length) {
        AppendLittleEndian(bytes, length);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    RawBag& Run(const std::string& text) { return Run(text, static_cast<std::uint32_t>(text.size())); }
    RawBag& Kind(std::uint8_t kind) {
        bytes.push_back(kind);
        return *this;
    }
    RawBag& Integer(std::int16_t value) {
        AppendLittleEndian(bytes, value);
        return *this;
    }
    // The unpacked form. The number of pixel bytes is not derived from the sides, so a case can
    // make the two disagree.
    RawBag& PictureOf(std::uint32_t width, std::uint32_t height, std::size_t pixelBytes) {
        AppendLittleEndian(bytes, width);
        AppendLittleEndian(bytes, height);
        bytes.resize(bytes.size() + pixelBytes, 0x7F);
        return *this;
    }
    // Works on a copy, so the checksum covers all bytes before it and the builder itself stays
    // unsealed.
    Bytes Sealed() const {
        Bytes sealed = bytes;
        AppendLittleEndian(sealed, Crc32(sealed));
        return sealed;
    }
    Bytes bytes;
};

constexpr std::uint8_t kText = 1;
constexpr std::uint8_t kInteger = 2;
constexpr std::uint8_t kPicture = 3;

constexpr std::uint16_t kUnpackedPictures = 1;
constexpr std::uint16_t kOneStreamPictures = 2;
constexpr std::uint16_t kPackedPictures = 3;

TEST(PropertyBagTest, TheHandWrittenFormIsTheSerializedOne) {
    PropertyBag bag;
    bag.Write("Title", std::string("Demo"));
    bag.Write("Picture", std::int16_t{1});
    bag.Write("Image", Picture{1, 1, {1, 2, 3, 4}});
    const Bytes packed = PackPicture(Picture{1, 1, {1, 2, 3, 4}});
    const Bytes expected = RawBag(3, kPackedPictures)
                               .Run("Title").Kind(kText).Run("Demo")
                               .Run("Picture").Kind(kInteger).Integer(1)
                               .Run("Image").Kind(kPicture).Run(std::string(packed.begin(), packed.end()))
                               .Sealed();
    EXPECT_EQ(bag.Serialize(), expected);
}

// Bags of earlier wizards stored pictures unpacked, with the version that says so.
TEST(PropertyBagTest, AnEarlierBagWithAnUnpackedPictureStillRestores) {
    Bytes raw = RawBag(3, kUnpackedPictures)
                    .Run("Title").Kind(kText).Run("Demo")
                    .Run("Picture").Kind(kInteger).Integer(1)
                    .Run("Image").Kind(kPicture).PictureOf(2, 2, 0)
                    .bytes;
    // Two rows: the pixels fill the whole size, not one row of it.
    raw.insert(raw.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    AppendLittleEndian(raw, Crc32(raw));
    // The Launcher's reading too: there is nothing packed to leave so.
    for (const auto pictures : {PropertyBag::Pictures::Unpack, PropertyBag::Pictures::LeavePacked}) {
        const std::optional<PropertyBag> restored = PropertyBag::Deserialize(raw, pictures);
        ASSERT_TRUE(restored.has_value());
        EXPECT_FALSE(restored->PackedPicture("Image").has_value());
        EXPECT_EQ(restored->ReadText("Title"), "Demo");
        EXPECT_EQ(restored->ReadInteger("Picture"), std::int16_t{1});
        ASSERT_NE(restored->ReadPicture("Image"), nullptr);
        EXPECT_EQ(*restored->ReadPicture("Image"),
                  (Picture{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}));
    }
}

// Bags of the wizards before the strips packed a picture as one stream of all its rows.
TEST(PropertyBagTest, AnEarlierBagWithAPictureInOneStreamStillRestores) {
    // 2 x 1 RGB, each row a filter byte (none) and its samples, then the zlib stream.
    Bytes packed = {2, 0, 0, 0, 1, 0, 0, 0, 3};
    const Bytes rows = {0, 10, 20, 30, 40, 50, 60};
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes stream(size);
    ASSERT_EQ(compress(stream.data(), &size, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    packed.insert(packed.end(), stream.begin(), stream.begin() + size);
    const Bytes raw = RawBag(2, kOneStreamPictures)
                          .Run("Title").Kind(kText).Run("Demo")
                          .Run("Image").Kind(kPicture).Run(std::string(packed.begin(), packed.end()))
                          .Sealed();
    const Picture expected{2, 1, {10, 20, 30, 0xFF, 40, 50, 60, 0xFF}};
    const std::optional<PropertyBag> restored = PropertyBag::Deserialize(raw);
    ASSERT_TRUE(restored.has_value());
    ASSERT_NE(restored->ReadPicture("Image"), nullptr);
    EXPECT_EQ(*restored->ReadPicture("Image"), expected);
    // As the Launcher reads it: left packed, and unpacked by the layout it came in.
    const std::optional<PropertyBag> left =
        PropertyBag::Deserialize(raw, PropertyBag::Pictures::LeavePacked);
    ASSERT_TRUE(left.has_value());
    const auto bytes = left->PackedPicture("Image");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->layout, PackedLayout::OneStream);
    EXPECT_EQ(UnpackPicture(bytes->bytes, bytes->layout), expected);
}

struct MalformedCase {
    const char* name;
    std::function<Bytes()> content;
};

class MalformedBagTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBagTest, DoesNotRestore) {
    EXPECT_FALSE(PropertyBag::Deserialize(GetParam().content()));
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, MalformedBagTest,
    ::testing::Values(
        MalformedCase{"Nothing", [] { return Bytes{}; }},
        MalformedCase{"ChecksumOnly", [] { return Bytes{0, 0, 0, 0}; }},
        MalformedCase{"HeaderCutShort", [] { Bytes b{'Q', 'M', 'P', 'B', 1}; AppendLittleEndian(b, Crc32(b)); return b; }},
        MalformedCase{"OtherMagic", [] { return RawBag(0, 1, {'Q', 'M', 'P', 'X'}).Sealed(); }},
        MalformedCase{"LaterVersion", [] { return RawBag(0, 4).Sealed(); }},
        MalformedCase{"VersionZero", [] { return RawBag(0, 0).Sealed(); }},
        MalformedCase{"UnknownKind", [] { return RawBag(1).Run("Title").Kind(4).Run("Demo").Sealed(); }},
        MalformedCase{"KindZero", [] { return RawBag(1).Run("Title").Kind(0).Run("Demo").Sealed(); }},
        MalformedCase{"KeyLongerThanTheRest", [] { return RawBag(1).Run("Title", 0xFFFFFFFF).Sealed(); }},
        MalformedCase{"TextLongerThanTheRest", [] { return RawBag(1).Run("Title").Kind(kText).Run("Demo", 0xFFFFFFF0).Sealed(); }},
        MalformedCase{"IntegerCutShort", [] { return RawBag(1).Run("Picture").Kind(kInteger).Sealed(); }},
        MalformedCase{"PictureWiderThanAllowed", [] { return RawBag(1).Run("Image").Kind(kPicture).PictureOf(kMaxPictureSide + 1, 1, (kMaxPictureSide + 1) * 4).Sealed(); }},
        MalformedCase{"PictureTallerThanAllowed", [] { return RawBag(1).Run("Image").Kind(kPicture).PictureOf(1, kMaxPictureSide + 1, (kMaxPictureSide + 1) * 4).Sealed(); }},
        MalformedCase{"PictureClaimingHugeSides", [] { return RawBag(1).Run("Image").Kind(kPicture).PictureOf(0xFFFFFFFF, 0xFFFFFFFF, 16).Sealed(); }},
        // Written again, it would be packed, and a packed picture without pixels is refused.
        MalformedCase{"UnpackedPictureWithoutPixels", [] { return RawBag(1).Run("Image").Kind(kPicture).PictureOf(5, 0, 0).Sealed(); }},
        MalformedCase{"PixelsMissing", [] { return RawBag(1).Run("Image").Kind(kPicture).PictureOf(2, 2, 15).Sealed(); }},
        MalformedCase{"PackedPictureLongerThanTheRest", [] { return RawBag(1, kPackedPictures).Run("Image").Kind(kPicture).Run("", 40).Sealed(); }},
        MalformedCase{"PackedPictureThatDoesNotUnpack", [] {
            Bytes packed = PackPicture(Picture{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
            packed[4] = 2;  // a height of two rows where one is stored
            return RawBag(1, kPackedPictures).Run("Image").Kind(kPicture).Run(std::string(packed.begin(), packed.end())).Sealed();
        }},
        // A version 1 picture read as a packed one: its width is taken as the length.
        MalformedCase{"UnpackedPictureUnderThePackedVersion", [] { return RawBag(1, kPackedPictures).Run("Image").Kind(kPicture).PictureOf(1, 1, 4).Sealed(); }},
        MalformedCase{"MoreEntriesCountedThanThere", [] { return RawBag(2).Run("Title").Kind(kText).Run("Demo").Sealed(); }},
        MalformedCase{"HugeEntryCount", [] { return RawBag(0xFFFFFFFF).Run("Title").Kind(kText).Run("Demo").Sealed(); }},
        MalformedCase{"BytesAfterTheLastEntry", [] { return RawBag(1).Run("Title").Kind(kText).Run("Demo").Kind(kText).Sealed(); }},
        MalformedCase{"SameKeyTwice", [] { return RawBag(2).Run("Title").Kind(kText).Run("A").Run("Title").Kind(kText).Run("B").Sealed(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
