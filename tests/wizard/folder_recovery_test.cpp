/*
 * Puts folders into the states that an interrupted install or removal can leave, runs
 * RecoverProjectFolder once and compares the whole folder with the expected one. Folder states are
 * maps from file name to content, combined by With and WithJournal, so a row reads as a base state
 * plus what the run had added. Two things steer the outcome: the journal ~qm~QM.run, which marks
 * leftovers as a run's own, and the settings block, by which a Launcher is told from somebody
 * else's file. Later tests look at the returned report, at a journal held by another wizard and at
 * file attributes.
 */
#include "wizard/folder_recovery.h"

#include <gtest/gtest.h>

#include <map>

#include "installer/folder_run.h"
#include "installer/settings_block.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#endif

namespace qm::wizard {
namespace {

using testing::TempFolder;
using Files = std::map<std::string, std::string>;

// Turns a text into something the recovery takes for a Launcher, by appending a settings block.
// The images passed in end in a blank, because the block overwrites the last byte of an image.
std::string WithBlock(const std::string& image) {
    Bytes file(image.begin(), image.end());
    PropertyBag bag;
    bag.Write("Title", "Demo");
    AppendSettingsBlock(file, bag);
    return std::string(file.begin(), file.end());
}

const std::string R = "runtime as shipped";
const std::string P = "runtime, menus patched";
const std::string L = WithBlock("launcher image ");
const std::string I = "[RPG_RT]\r\nGameTitle=Demo\r\n";
const std::string J = "";  // the journal of a run whose files carried no read-only attribute

// Takes in every name the folder lists, so a part file or journal left behind fails a comparison
// just as a wrong byte does.
Files Contents(const TempFolder& folder) {
    Files files;
    for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
    return files;
}

struct RecoveryCase {
    const char* name;
    Files left;      // what the cut-off run left
    Files expected;  // the whole folder
};

class RecoveryTest : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(RecoveryTest, BringsTheFolderToAWholeState) {
    TempFolder folder("Spiel Ä");
    for (const auto& [name, content] : GetParam().left) folder.Write(name, content);
    RecoverProjectFolder(RealFiles(), folder.path());
    EXPECT_EQ(Contents(folder), GetParam().expected);
}

// Must stay below the constants it uses: objects of one source file that are set up at run time
// are initialised in the order of their definitions.
const Files kFresh{{"RPG_RT.exe", R}, {"RPG_RT.ini", I}};
const Files kInstalled{{"RPG_RT.exe", L}, {"RPG.res", P}, {"RPG.ini", I}};

// Works on its own copy, so the shared base states stay as they are. For a name present in both,
// the content in more wins; the reinstall row uses this to expect a new RPG_RT.exe in kInstalled.
Files With(Files files, const Files& more) {
    for (const auto& [name, content] : more) files[name] = content;
    return files;
}

// What a cut-off run leaves always holds its journal.
Files WithJournal(const Files& files) { return With(files, {{"~qm~QM.run", J}}); }

INSTANTIATE_TEST_SUITE_P(
    States, RecoveryTest,
    ::testing::Values(
        RecoveryCase{"fresh_stays", kFresh, kFresh},
        RecoveryCase{"installed_stays", kInstalled, kInstalled},
        RecoveryCase{"no_project_stays", {{"notes.txt", "x"}}, {{"notes.txt", "x"}}},
        RecoveryCase{"the_journal_of_a_whole_folder_goes", WithJournal(kInstalled), kInstalled},
        RecoveryCase{"two_different_inis_both_stay", WithJournal(With(kInstalled, {{"RPG_RT.ini", "mine"}})),
                     With(kInstalled, {{"RPG_RT.ini", "mine"}})},
        RecoveryCase{"part_files_go",
                     WithJournal(With(kFresh, {{"~qm~PG.re~", "runt"},
                                       {"~qm~RT.ne~", "laun"},
                                       {"~qm~PG.in~", ""}})),
                     kFresh},
        RecoveryCase{"ready_launcher_without_moved_runtime_goes",
                     WithJournal(With(kFresh, {{"~qm~RT.new", L}})), kFresh},
        RecoveryCase{"ready_launcher_and_moved_runtime_go_in",
                     WithJournal(With(kFresh, {{"~qm~RT.new", L}, {"RPG.res", P}})), kInstalled},
        RecoveryCase{"ready_launcher_with_the_ini_under_both_names",
                     WithJournal(With(kFresh, {{"~qm~RT.new", L}, {"RPG.res", P}, {"RPG.ini", I}})),
                     kInstalled},
        RecoveryCase{"reinstall_over_a_launcher",
                     WithJournal(With(kInstalled, {{"~qm~RT.new", WithBlock("new launcher image ")}})),
                     With(kInstalled, {{"RPG_RT.exe", WithBlock("new launcher image ")}})},
        RecoveryCase{"launcher_in_and_the_ini_under_both_names",
                     WithJournal(With(kInstalled, {{"RPG_RT.ini", I}})), kInstalled},
        RecoveryCase{"runtime_back_and_the_ini_under_both_names",
                     WithJournal(With(kFresh, {{"RPG.ini", I}})), kFresh},
        RecoveryCase{"runtime_without_its_name_and_the_ini_moved",
                     {{"RPG.res", R}, {"RPG.ini", I}}, kFresh},
        RecoveryCase{"runtime_without_its_name_and_the_ini_back",
                     {{"RPG.res", R}, {"RPG_RT.ini", I}}, kFresh},
        // Without a journal of ours nothing is provably a cut-off run's.
        RecoveryCase{"without_a_journal_a_second_ini_stays", With(kFresh, {{"RPG.ini", I}}),
                     With(kFresh, {{"RPG.ini", I}})},
        RecoveryCase{"without_a_journal_a_ready_launcher_stays",
                     With(kFresh, {{"~qm~RT.new", L}, {"RPG.res", P}}),
                     With(kFresh, {{"~qm~RT.new", L}, {"RPG.res", P}})},
        // A file under the Launcher's waiting name without a settings block is no Launcher.
        RecoveryCase{"a_ready_launcher_without_a_block_stays",
                     WithJournal(With(kInstalled, {{"~qm~RT.new", "the maker's own"}})),
                     With(kInstalled, {{"~qm~RT.new", "the maker's own"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// A game maker's file under every name a run makes up, with bytes of its own, survives
// the recovery in a fresh and in an installed folder.
struct MakersFileCase {
    const char* name;
    Files folder;
};

class MakersFileTest : public ::testing::TestWithParam<MakersFileCase> {};

TEST_P(MakersFileTest, SurvivesUnderEveryStagingName) {
    for (const char* staging : {"~qm~RT.new", "~qm~RT.ex~", "~qm~RT.in~", "~qm~PG.re~",
                                "~qm~PG.in~", "~qm~RT.ne~", "RPG_RT.new"}) {
        // Adds the staging name to a failure message, as the loop runs the same checks for several
        // names.
        SCOPED_TRACE(staging);
        TempFolder folder;
        const Files before = With(GetParam().folder, {{staging, "the maker's own bytes"}});
        for (const auto& [name, content] : before) folder.Write(name, content);
        // No journal lies in these folders, so there is no run to clean up after: nothing is
        // touched and nothing is reported.
        EXPECT_EQ(RecoverProjectFolder(RealFiles(), folder.path()), std::vector<std::string>{});
        EXPECT_EQ(Contents(folder), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, MakersFileTest,
                         ::testing::Values(MakersFileCase{"fresh", kFresh},
                                           MakersFileCase{"installed", kInstalled}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box names what it left alone.
TEST(RecoveryTest, NamesTheFileItLeftAlone) {
    TempFolder folder;
    // Here the journal is present, so the recovery does act on the folder. The file has no
    // settings block, and so it is reported and kept rather than put in as a Launcher.
    for (const auto& [name, content] : WithJournal(With(kInstalled, {{"~qm~RT.new", "mine"}})))
        folder.Write(name, content);
    EXPECT_EQ(RecoverProjectFolder(RealFiles(), folder.path()),
              std::vector<std::string>{"~qm~RT.new blieb, wie es war (kein Launcher dieses "
                                       "Assistenten)"});
}

// While another wizard holds the journal its run is under way, not cut off: the
// recovery changes nothing.
TEST(RecoveryTest, AFolderAnotherWizardHoldsStaysAsItIs) {
    TempFolder folder;
    // Without the other wizard this state would be completed to an installed project, as the table
    // above shows. An unchanged folder therefore proves that the hold was respected.
    const Files left = With(kFresh, {{"~qm~RT.new", L}, {"RPG.res", P}});
    for (const auto& [name, content] : left) folder.Write(name, content);
    HeldFile held;
    ASSERT_TRUE(CreateHeldFile(folder.File("~qm~QM.run"), {}, held));
    EXPECT_EQ(RecoverProjectFolder(RealFiles(), folder.path()), std::vector<std::string>{});
    // Released first because Contents reads every file in the folder, the journal too. The journal
    // outlives the release and is expected in the listing.
    held.Release();
    EXPECT_EQ(Contents(folder), With(left, {{"~qm~QM.run", ""}}));
}

// The journal says which of the game's files were read-only when the run began: each gets
// the attribute back under the name it ends with.
TEST(RecoveryTest, PutsTheReadOnlyAttributeBackAsTheJournalRecords) {
    TempFolder folder;
    for (const auto& [name, content] : With(kFresh, {{"~qm~RT.new", L}, {"RPG.res", P}}))
        folder.Write(name, content);
    // Both flags are set, and this state is completed to an installed one. The runtime's attribute
    // thus ends on RPG.res and the ini's on RPG.ini, while RPG_RT.exe, by then the Launcher, stays
    // writable.
    folder.WriteBytes("~qm~QM.run", JournalContent({.runtime = true, .ini = true}));
    const std::vector<std::string> done = RecoverProjectFolder(RealFiles(), folder.path());
    EXPECT_EQ(Contents(folder), kInstalled);
    EXPECT_TRUE(IsReadOnly(folder.File("RPG.res")));
    EXPECT_TRUE(IsReadOnly(folder.File("RPG.ini")));
    EXPECT_FALSE(IsReadOnly(folder.File("RPG_RT.exe")));
    // Looks for one line anywhere in the report, so its other lines and their order are left open.
    EXPECT_NE(std::find(done.begin(), done.end(), "RPG.res ist wieder schreibgeschützt"),
              done.end());
}

#ifdef _WIN32
// Attributes that hide a file from the chooser do not hide it from the recovery.
TEST(RecoveryTest, HiddenAndSystemFilesAreTheFilesTheyAre) {
    TempFolder folder;
    folder.Write("RPG.res", R);
    folder.Write("RPG.ini", I);
    // Set after writing, with no journal in the folder: the recovery has to see both files despite
    // the attributes to give them their names back.
    for (const char* name : {"RPG.res", "RPG.ini"})
        ASSERT_TRUE(SetFileAttributesW(Widen(folder.File(name)).c_str(),
                                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    RecoverProjectFolder(RealFiles(), folder.path());
    EXPECT_EQ(Contents(folder), kFresh);
}
#endif

}  // namespace
}  // namespace qm::wizard
