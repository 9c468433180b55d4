#include "logo/logo_chooser.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TempFolder;
using wizard::Control;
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

INSTANTIATE_TEST_SUITE_P(
    Filters, PrepareFilterTest,
    ::testing::Values(
        FilterCase{"logo_filter", "Bilddateien|*.jpg;*.gif;*.bmp;*.jpeg",
                   "Bilddateien\0*.jpg;*.gif;*.bmp;*.jpeg\0\0\0"s},
        FilterCase{"omitted", std::nullopt, "Alle Dateien (*.*)\0*.*\0\0\0"s},
        FilterCase{"already_ends_in_a_bar", "Bilder|*.bmp|", "Bilder\0*.bmp\0\0\0"s},
        FilterCase{"two_pairs", "A|*.a|B|*.b", "A\0*.a\0B\0*.b\0\0\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers each dialog run from a script and records where it was opened.
class ScriptedDialog : public FileDialog {
public:
    explicit ScriptedDialog(std::deque<std::string> answers) : answers_(std::move(answers)) {}
    std::string Choose(const std::string& filter, const std::string& folder) override {
        filters.push_back(filter);
        folders.push_back(folder);
        if (answers_.empty()) return "";
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::vector<std::string> filters;
    std::vector<std::string> folders;

private:
    std::deque<std::string> answers_;
};

// A 2 x 1 BMP, 24 bits: one red pixel, one blue.
std::string TinyBmp() {
    const unsigned char bytes[] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,       // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,     // info header
        0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 255, 0, 0, 0, 0};                          // red, blue, row padding
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

struct LogoPage {
    LogoPage() {
        wizard.Load();
        folder.Write("logo.bmp", TinyBmp());
        folder.Write("broken.bmp", "BM not a picture");
    }
    TempFolder folder;
    wizard::WizardModel wizard;
    ScriptedMessageBoxes boxes;
    int pumped = 0;
    EventPump pump = [this] { ++pumped; };
};

TEST(LogoChooserTest, AValidPictureUnticksNoLogoAndBecomesTheLogo) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("logo.bmp")});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ASSERT_EQ(dialog.folders.size(), 1u);
    EXPECT_EQ(dialog.folders[0], "C:\\");
    EXPECT_EQ(dialog.filters[0], PrepareFilter(kLogoFilter));
    EXPECT_FALSE(page.wizard.IsTicked(Control::Check9));
    EXPECT_TRUE(page.wizard[Control::Check10].enabled);
    EXPECT_TRUE(page.wizard[Control::Label17].enabled);
    EXPECT_TRUE(page.wizard[Control::Label19].enabled);
    EXPECT_TRUE(page.wizard[Control::Image4].visible);
    EXPECT_EQ(page.wizard.LogoPath(), page.folder.File("logo.bmp"));
    EXPECT_EQ(page.wizard.LogoChoice(), page.folder.File("logo.bmp"));
    EXPECT_EQ(page.wizard.LogoPicture().width, 2);
    EXPECT_EQ(page.wizard.LogoPicture().height, 1);
    EXPECT_TRUE(page.boxes.shown.empty());
}

TEST(LogoChooserTest, TheNextDialogOpensAtTheLastPicture) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("logo.bmp"), ""});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ASSERT_EQ(dialog.folders.size(), 2u);
    EXPECT_EQ(dialog.folders[1], page.folder.File("logo.bmp"));
}

TEST(LogoChooserTest, CancellingEmptiesTheChoiceAndKeepsThePreviousLogo) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("logo.bmp"), ""});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    EXPECT_EQ(page.wizard.LogoChoice(), "");
    EXPECT_EQ(page.wizard.LogoPath(), page.folder.File("logo.bmp"));
    EXPECT_EQ(page.wizard.LogoPicture().width, 2);
}

TEST(LogoChooserTest, AnInvalidFileIsReportedAndTheDialogOpensAgain) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("broken.bmp"), ""});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    ASSERT_EQ(page.boxes.shown.size(), 1u);
    EXPECT_EQ(page.boxes.shown[0].text, "Ungültiges Format");
    EXPECT_EQ(page.boxes.shown[0].title, " Fehler");
    EXPECT_EQ(page.boxes.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(page.pumped, 1);
    EXPECT_EQ(dialog.folders.size(), 2u);
    EXPECT_EQ(page.wizard.LogoChoice(), "");
    EXPECT_EQ(page.wizard.LogoPath(), "C:\\");
    EXPECT_TRUE(page.wizard.IsTicked(Control::Check9));
    EXPECT_FALSE(page.wizard[Control::Check10].enabled);
    EXPECT_TRUE(page.wizard.LogoPicture().empty());
}

TEST(LogoChooserTest, AnInvalidFileThenAValidOneEndsWithTheValidOne) {
    LogoPage page;
    ScriptedDialog dialog({page.folder.File("broken.bmp"), page.folder.File("logo.bmp")});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    EXPECT_EQ(page.boxes.shown.size(), 1u);
    EXPECT_EQ(page.wizard.LogoPath(), page.folder.File("logo.bmp"));
    EXPECT_FALSE(page.wizard.IsTicked(Control::Check9));
}

TEST(LogoChooserTest, WithNoLogoAlreadyClearedNoRuleRunsButTheFrameBoxIsEnabled) {
    LogoPage page;
    page.wizard.SetCheck(Control::Check9, 0);
    page.wizard.SetEnabled(Control::Check10, false);
    ScriptedDialog dialog({page.folder.File("logo.bmp")});
    ChooseLogo(page.wizard, dialog, page.boxes, page.pump);
    EXPECT_TRUE(page.wizard[Control::Check10].enabled);
    EXPECT_FALSE(page.wizard.IsTicked(Control::Check9));
}

}  // namespace
}  // namespace qm
