/*
 * Checks how FillInserts puts one subject, such as a file path, into the numbered inserts of a
 * system message. Every insert takes the same subject whatever its number, and text that only
 * looks like an insert stays as it is.
 */
#include "platform/os/system_text.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct InsertCase {
    const char* name;
    std::string text;
    std::string subject;
    std::string expected;
};

class FillInsertsTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(FillInsertsTest, LeavesNoInsertUnfilled) {
    EXPECT_EQ(FillInserts(GetParam().text, GetParam().subject), GetParam().expected);
}

const std::string kFile = "C:\\Spiel\\RPG.res";

// In "%1!s!" the format goes along with the insert, but without the closing "!" only "%1" is
// replaced and "!s" stays. "%12" is read as one insert, giving "A" and not "A2". With an empty
// subject one neighbouring blank goes too, so "for %1." becomes "for." and a leading "%1 is"
// becomes "is". "%0", "%x" and a lone "%" are no inserts.
INSTANTIATE_TEST_SUITE_P(
    Texts, FillInsertsTest,
    ::testing::Values(
        InsertCase{"InsertAtTheEnd", "Bad EXE format for %1.", kFile,
                   "Bad EXE format for C:\\Spiel\\RPG.res."},
        InsertCase{"InsertAtTheStart", "%1 is not a valid Win32 application.", kFile,
                   "C:\\Spiel\\RPG.res is not a valid Win32 application."},
        InsertCase{"InsertWithAFormat", "Cannot open %1!s!: it is in use.", kFile,
                   "Cannot open C:\\Spiel\\RPG.res: it is in use."},
        InsertCase{"EveryInsertAndTwoDigitOnes", "%2 into %1, then %12", "A", "A into A, then A"},
        InsertCase{"WithoutASubjectTheInsertGoesWithItsBlank", "Bad EXE format for %1.", "",
                   "Bad EXE format for."},
        InsertCase{"WithoutASubjectAtTheStart", "%1 is not a valid Win32 application.", "",
                   "is not a valid Win32 application."},
        InsertCase{"APercentSignThatIsNoInsertStays", "100% sicher, 50%x, %0 und %", kFile,
                   "100% sicher, 50%x, %0 und %"},
        InsertCase{"AFormatThatIsNeverClosedEndsAtTheDigits", "Datei %1!s fehlt", "X",
                   "Datei X!s fehlt"},
        InsertCase{"NoInsert", "The system cannot find the file specified.", kFile,
                   "The system cannot find the file specified."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
