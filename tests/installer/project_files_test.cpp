// The owner table: a read-only file of the game maker's loses its attribute only for a
// step after which its bytes stand on, and gets it back; a file of ours always goes.
#include "installer/project_files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;

std::string Named(const char* fixedName) { return fixedName + 1; }

TEST(OwnerTableTest, AReadOnlyMakersFileIsNeverLeftWithoutItsAttributeAndOursAlwaysGo) {
    for (const ProjectFileOwners& file : kProjectFileOwners)
        for (const Stage stage : {Stage::kFresh, Stage::kMidRun, Stage::kInstalled}) {
            const Owner owner = OwnerOf(file.name, stage);
            if (owner == Owner::kNobody) continue;
            SCOPED_TRACE(Named(file.name) + " at stage " + std::to_string(static_cast<int>(stage)));
            TempFolder folder;
            const std::string path = folder.File(Named(file.name));
            folder.Write(Named(file.name), "bytes");
            ASSERT_TRUE(SetReadOnly(path, true));
            if (owner != Owner::kMaker) {
                EXPECT_TRUE(RemoveName(RealFiles(), path, ReadOnlyRuleFor(file.name, stage), nullptr));
                EXPECT_FALSE(IsFile(path));
                continue;
            }
            // Its only name: the step is refused and the file keeps its attribute.
            EXPECT_FALSE(RemoveName(RealFiles(), path, ReadOnlyRuleFor(file.name, stage), nullptr));
            EXPECT_TRUE(IsReadOnly(path));
            // A second name stands: the step is done, and the bytes keep the attribute there.
            const std::string other = folder.File("other name");
            ASSERT_TRUE(LinkFile(path, other));
            EXPECT_TRUE(RemoveName(RealFiles(), path, ReadOnlyRuleFor(file.name, stage, other),
                                   nullptr));
            EXPECT_FALSE(IsFile(path));
            EXPECT_TRUE(IsReadOnly(other));
            EXPECT_EQ(folder.Read("other name"), "bytes");
        }
}

// Every name a run makes up is ours at every stage, the part files' included.
TEST(OwnerTableTest, EveryStagingNameIsOurs) {
    for (const char* name : kProjectFileNames)
        for (const Stage stage : {Stage::kFresh, Stage::kMidRun, Stage::kInstalled}) {
            EXPECT_EQ(OwnerOf(PartName(name).c_str(), stage), Owner::kOursStaged) << PartName(name);
        }
    EXPECT_EQ(OwnerOf(kReadyLauncherName, Stage::kMidRun), Owner::kOursStaged);
    EXPECT_EQ(OwnerOf(kJournalName, Stage::kMidRun), Owner::kOursStaged);
}

// Windows creates folders of up to 248 characters; every name a run gives a file there,
// made-up ones included, still fits as the game's own names do.
TEST(ProjectNamesTest, EveryNameFitsInTheLongestFolderWindowsCreates) {
    const std::string longest = "C:\\" + std::string(245, 'x');
    ASSERT_EQ(longest.size(), 248u);
    EXPECT_TRUE(ProjectNamesFit(longest));
    EXPECT_FALSE(ProjectNamesFit(longest + "x"));
    for (const char* name : kProjectFileNames) {
        EXPECT_LE(std::char_traits<char>::length(name), std::char_traits<char>::length(kRuntimeName));
        EXPECT_LE(PartName(name).size(), std::char_traits<char>::length(kRuntimeName)) << name;
    }
}

}  // namespace
}  // namespace qm
