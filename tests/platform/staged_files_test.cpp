/*
 * Covers the steps that change a project's files by way of a staging name, and the journal that
 * takes steps back. The file steps take the file system as an argument: RealFiles() acts on the
 * disk, while CrashingFiles lets a test do without links or refuse a chosen step. Much of it
 * concerns read-only files, which are changed only when the caller says so, and which must come
 * out read-only again whether the step succeeds or fails.
 */
#include "platform/file_steps/staged_files.h"

#include <gtest/gtest.h>

#include "platform/file_steps/undo_journal.h"
#include "tests/support/crashing_files.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

// In these rows the folder stays and the name becomes "~qm~", the last two characters of the stem,
// a dot, the first two of the extension and "~". RPG_RT.exe gives RT and ex, hence ~qm~RT.ex~;
// liesmich has no extension and gives ~qm~ch.~. The dot in the folder Sp.iel must not be taken for
// the start of an extension.
TEST(StagedFilesTest, APartNameHasTheStagingFormAndIsNoLongerThanTheName) {
    for (const auto& [target, part] :
         {std::pair{"C:\\Spiel\\RPG_RT.exe", "C:\\Spiel\\~qm~RT.ex~"},
          std::pair{"C:\\Spiel\\RPG_RT.ini", "C:\\Spiel\\~qm~RT.in~"},
          std::pair{"C:\\Spiel\\RPG.res", "C:\\Spiel\\~qm~PG.re~"},
          std::pair{"C:\\Spiel\\RPG.ini", "C:\\Spiel\\~qm~PG.in~"},
          std::pair{"C:\\Spiel\\~qm~RT.new", "C:\\Spiel\\~qm~RT.ne~"},
          std::pair{"C:\\Sp.iel\\liesmich", "C:\\Sp.iel\\~qm~ch.~"}}) {
        EXPECT_EQ(PartName(target), part);
        const std::string made = PartName(target);
        EXPECT_TRUE(IsStagingName(made.substr(made.find_last_of('\\') + 1)));
    }
}

// A file under the part name that the run did not make stays: the write is refused.
TEST(StagedFilesTest, AFileUnderThePartNameStaysAndTheWriteIsRefused) {
    TempFolder folder;
    // The part name that belongs to RPG.res, so the write below runs into it.
    folder.Write("~qm~PG.re~", "the maker's own");
    FileError error;
    EXPECT_FALSE(WriteStaged(RealFiles(), folder.File("RPG.res"), B("runtime"), &error));
    EXPECT_EQ(error.cause, FileCause::kNameTaken);
    EXPECT_EQ(folder.Read("~qm~PG.re~"), "the maker's own");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"~qm~PG.re~"});
}

// Taking another file for the second name would let the next step delete the only copy
// of the user's ini.
TEST(StagedFilesTest, ASecondNameHeldByOtherBytesIsRefusedAndBothStay) {
    TempFolder folder;
    folder.Write("RPG_RT.ini", "[RPG_RT]\r\nGameTitle=Demo\r\n");
    folder.Write("RPG.ini", "another ini");
    FileError error;
    EXPECT_FALSE(AddName(RealFiles(), folder.File("RPG_RT.ini"), folder.File("RPG.ini"), &error));
    EXPECT_EQ(error.cause, FileCause::kNameTaken);
    EXPECT_EQ(folder.Read("RPG_RT.ini"), "[RPG_RT]\r\nGameTitle=Demo\r\n");
    EXPECT_EQ(folder.Read("RPG.ini"), "another ini");
}

struct LinkCase {
    const char* name;
    // False stands for a file system without links, where AddName has to make a copy instead.
    bool links;
};

class SecondNameTest : public ::testing::TestWithParam<LinkCase> {};

// Whether linked or copied, the second name carries the file's read-only attribute, and
// taking it away again leaves the first name with it.
TEST_P(SecondNameTest, CarriesTheReadOnlyAttributeAndGoesWithoutTakingItFromTheFirst) {
    TempFolder folder;
    folder.Write("RPG_RT.ini", "ini");
    ASSERT_TRUE(SetReadOnly(folder.File("RPG_RT.ini"), true));
    testing::CrashingFiles files({.links = GetParam().links});
    FileError error;
    ASSERT_TRUE(AddName(files, folder.File("RPG_RT.ini"), folder.File("RPG.ini"), &error))
        << error.description;
    EXPECT_TRUE(IsReadOnly(folder.File("RPG.ini")));
    EXPECT_FALSE(RemoveFile(folder.File("RPG.ini"))) << "a read-only name stands";
    // A plain removal has just been refused; the flag allows this one, and the path names the file
    // that must still be read-only afterwards. Linked names share one set of attributes, so
    // clearing the attribute to delete RPG.ini clears it on RPG_RT.ini as well, and it has to be
    // set again there.
    ASSERT_TRUE(RemoveName(files, folder.File("RPG.ini"), {true, folder.File("RPG_RT.ini")}, &error))
        << error.description;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG_RT.ini"});
    EXPECT_TRUE(IsReadOnly(folder.File("RPG_RT.ini")));
    EXPECT_EQ(folder.Read("RPG_RT.ini"), "ini");
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SecondNameTest,
                         ::testing::Values(LinkCase{"with_links", true},
                                           LinkCase{"without_links", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StagedFilesTest, AReadOnlyRuntimeIsReplacedAndKeepsItsAttribute) {
    TempFolder folder;
    folder.Write("RPG.res", "old runtime");
    ASSERT_TRUE(SetReadOnly(folder.File("RPG.res"), true));
    // Without leave the replacement fails, here with no error object to fill. It must also clear
    // away its part file, or the next call would find that name taken.
    EXPECT_FALSE(ReplaceStaged(RealFiles(), folder.File("RPG.res"), B("new"), {}, nullptr));
    FileError error;
    ASSERT_TRUE(ReplaceStaged(RealFiles(), folder.File("RPG.res"), B("new runtime"),
                              {true, folder.File("RPG.res")}, &error))
        << error.description;
    EXPECT_EQ(folder.Read("RPG.res"), "new runtime");
    EXPECT_TRUE(IsReadOnly(folder.File("RPG.res")));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG.res"});
}

TEST(StagedFilesTest, AFailedMoveOverAReadOnlyNameGivesItsAttributeBack) {
    TempFolder folder;
    folder.Write("RPG_RT.exe", "runtime");
    ASSERT_TRUE(SetReadOnly(folder.File("RPG_RT.exe"), true));
    FileError error;
    // The source does not exist, so the move fails even with leave to replace. Whatever was done
    // to the target's attribute for its sake has to be undone.
    EXPECT_FALSE(MoveOverName(RealFiles(), folder.File("missing"), folder.File("RPG_RT.exe"),
                              {true, ""}, &error));
    EXPECT_TRUE(IsReadOnly(folder.File("RPG_RT.exe")));
    EXPECT_EQ(folder.Read("RPG_RT.exe"), "runtime");
}

// A link that fails for another reason than a file system without links is a failure of
// its own: no copy is made in its place.
TEST(StagedFilesTest, ALinkFailingForAnotherReasonIsReportedAndNoCopyIsMade) {
    TempFolder folder;
    folder.Write("RPG_RT.ini", "ini");
    // Only the link is refused. A copy would go through and show up as a second name in the
    // folder.
    testing::CrashingFiles files({.refuse = [](std::string_view step, const std::string&) {
        return step == "Link";
    }});
    FileError error;
    EXPECT_FALSE(AddName(files, folder.File("RPG_RT.ini"), folder.File("RPG.ini"), &error));
    EXPECT_EQ(error.description, "refused");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG_RT.ini"});
}

TEST(UndoJournalTest, StepsNotCommittedAreTakenBackWhenItEnds) {
    // Declared outside the block because the journal's steps write to it while the journal is
    // being destroyed.
    std::vector<int> undone;
    {
        UndoJournal journal;
        journal.Add("a", [&] { undone.push_back(1); return true; });
        journal.Add("b", [&] { undone.push_back(2); return true; });
    }
    // The last step added is undone first, so each undo finds the state its own step left.
    EXPECT_EQ(undone, (std::vector<int>{2, 1}));
    undone.clear();
    {
        UndoJournal journal;
        journal.Add("a", [&] { undone.push_back(1); return true; });
        // After this the journal's end runs none of its steps.
        journal.Commit();
    }
    EXPECT_TRUE(undone.empty());
}

}  // namespace
}  // namespace qm
