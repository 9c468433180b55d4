/*
 * Runs PrepareFilter on several filter strings and ChooseLogo on pictures it has to refuse. For a
 * refusal, the picture's bytes go into a temporary file, a scripted dialog hands out its path, and
 * the recorded message box tells the reason.
 */
#include "logo/logo_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using namespace std::string_literals;

struct FilterCase {
    const char* name;
    std::optional<std::string> filterstring;
    std::string prepared;
};

class PrepareFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PrepareFilterTest, BarsBecomeNulsAndTheListEndsWithThree) {
    EXPECT_EQ(PrepareFilter(GetParam().filterstring), GetParam().prepared);
}

// The s suffix keeps the nuls inside the expected strings, where a plain literal would be cut at
// the first one. A bar at the end adds no fourth nul.
INSTANTIATE_TEST_SUITE_P(
    Filters, PrepareFilterTest,
    ::testing::Values(
        FilterCase{"logo_filter", "Bilddateien|*.jpg;*.gif;*.bmp;*.jpeg",
                   "Bilddateien\0*.jpg;*.gif;*.bmp;*.jpeg\0\0\0"s},
        FilterCase{"omitted", std::nullopt, "Alle Dateien (*.*)\0*.*\0\0\0"s},
        FilterCase{"already_ends_in_a_bar", "Bilder|*.bmp|", "Bilder\0*.bmp\0\0\0"s},
        FilterCase{"two_pairs", "A|*.a|B|*.b", "A\0*.a\0B\0*.b\0\0\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives one file, then cancels.
class OneFileDialog : public FileDialog {
public:
    explicit OneFileDialog(std::string file) : file_(std::move(file)) {}
    std::string Choose(const std::string&, const std::string&) override {
        // Leaves file_ empty, so the next call returns the empty string that stands for a cancel.
        return std::exchange(file_, std::string());
    }

private:
    std::string file_;
};

Bytes DataFile(const std::string& name) {
    Bytes content;
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed read is reported
    // and the test runs on.
    EXPECT_TRUE(ReadWholeFile(std::string(QM_TEST_DATA) + "/" + name, content)) << name;
    return content;
}

// logo.jpg with its frame header made to claim 6000 x 4000 pixels, as a photo does.
Bytes Photo6000x4000() {
    Bytes jpeg = DataFile("logo.jpg");
    const Bytes marker{0xFF, 0xC0};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
    // Height comes before width, each with its high byte first: 4000 is 0F A0 and 6000 is 17 70.
    const std::uint8_t size[] = {4000 >> 8, 4000 & 0xFF, 6000 >> 8, 6000 & 0xFF};
    // Skips the marker (2 bytes), the segment length (2) and the sample precision (1).
    std::copy(std::begin(size), std::end(size), frame + 5);
    return jpeg;
}

struct RefusalCase {
    const char* name;
    // A function, so that the data file is read while the test runs and not when the cases are
    // registered.
    Bytes (*content)();
    const char* text;
};

class LogoRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LogoRefusalTest, TellsWhyThePictureWasRefused) {
    testing::TempFolder folder;
    const std::string file = folder.File("logo.jpg");
    ASSERT_TRUE(CreateNewFile(file, GetParam().content()));
    OneFileDialog dialog(file);
    testing::ScriptedMessageBoxes boxes;
    const ChosenLogo chosen = ChooseLogo(dialog, boxes, [] {}, "C:\\");
    EXPECT_TRUE(chosen.path.empty());
    // Stops here on a wrong count, since shown[0] must exist below.
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.Texts();
    EXPECT_EQ(boxes.shown[0].text, GetParam().text);
    EXPECT_EQ(boxes.shown[0].title, " Fehler");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Critical);
}

// Of 6000 x 4000 only the width is over 4096, so one side is enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LogoRefusalTest,
    ::testing::Values(
        RefusalCase{"TooLarge", Photo6000x4000, "Das Bild ist zu groß (höchstens 4096 x 4096 Pixel)."},
        RefusalCase{"Damaged", [] { Bytes jpeg = DataFile("logo.jpg"); jpeg.resize(jpeg.size() / 2); return jpeg; },
                    "Ungültiges Format"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
