/*
 * Tries the file primitives on real files: whole reads, creation, renaming, moving over, linking
 * and deletion, then, on Windows, attributes, sharing modes and drive-root paths, and last the
 * held file that serves as a lock. Apart from the drive-root case, the tests work in a temporary
 * folder of their own and reach its files by full path. They check the bytes and names left behind
 * as well as the returned value, so a call that reports failure but has already changed something
 * is caught. Two tables run one body over several share modes and attribute sets.
 */
#include "platform/os/files.h"
#include "platform/file_steps/staged_files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#endif

namespace qm {
namespace {

using testing::TempFolder;

// The length comes from the string, not from a terminator, so content holding NUL bytes keeps all
// of them when the string was built with its length.
Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The folder's name mixes umlauts with Japanese, so a path sent through a Western or a Japanese
// ANSI code page would not arrive whole.
TEST(FilesTest, ReplaceStagedPutsTheNewContentInPlaceAndLeavesNoStagingFile) {
    TempFolder folder("Spiel ÄÖÜ 日本");
    folder.Write("RPG_RT.exe", "old content");
    FileError error;
    ASSERT_TRUE(ReplaceStaged(RealFiles(), folder.path() + "\\RPG_RT.exe", B("new"), {}, &error))
        << error.description;
    EXPECT_EQ(folder.Read("RPG_RT.exe"), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG_RT.exe"});
}

TEST(FilesTest, ReadWholeFileReturnsEveryByte) {
    TempFolder folder;
    // The length of 6 must be given, since the first byte is a NUL and would end a plain literal
    // at once. Text mode on Windows would stop at 0x1A and turn CR LF into LF, so only a binary
    // read returns all six bytes.
    const std::string content("\x00\x01\x1a\r\n\xff", 6);
    folder.Write("bin", content);
    Bytes read;
    ASSERT_TRUE(ReadWholeFile(folder.path() + "\\bin", read));
    EXPECT_EQ(read, B(content));
    FileError error;
    EXPECT_FALSE(ReadWholeFile(folder.path() + "\\none", read, &error));
    EXPECT_NE(error.code, 0);
}

TEST(FilesTest, CreateNewFileAndRenameFileRefuseAnExistingTarget) {
    TempFolder folder;
    folder.Write("taken", "keep");
    folder.Write("from", "move me");
    EXPECT_FALSE(CreateNewFile(folder.path() + "\\taken", B("lost")));
    // Plain rename() replaces an existing target on POSIX systems, so the refusal has to come from
    // RenameFile itself. MoveOver is the call that may replace.
    EXPECT_FALSE(RenameFile(folder.path() + "\\from", folder.path() + "\\taken"));
    EXPECT_EQ(folder.Read("taken"), "keep");
    EXPECT_EQ(folder.Read("from"), "move me");
    EXPECT_TRUE(RenameFile(folder.path() + "\\from", folder.path() + "\\moved"));
    EXPECT_EQ(folder.Read("moved"), "move me");
    // The source went away with the rename to "moved" and "again" is free, so what fails here is
    // the missing source.
    EXPECT_FALSE(RenameFile(folder.path() + "\\from", folder.path() + "\\again"));
}

TEST(FilesTest, FoldersAreNoFilesButDoExistAsPaths) {
    TempFolder folder;
    // The folder bears the runtime's name, so a check by name alone would take it for the program.
    folder.MakeFolder("RPG_RT.exe");
    EXPECT_FALSE(FileExists(folder.path() + "\\RPG_RT.exe"));
    EXPECT_TRUE(PathExist(folder.path() + "\\RPG_RT.exe"));
    EXPECT_FALSE(RemoveFile(folder.path() + "\\RPG_RT.exe"));
    EXPECT_TRUE(PathExist(folder.path() + "\\RPG_RT.exe"));
}

TEST(FilesTest, MoveOverTakesTheTargetsPlaceWhetherOrNotItExists) {
    TempFolder folder;
    folder.Write("new", "launcher");
    folder.Write("RPG_RT.exe", "runtime");
    ASSERT_TRUE(MoveOver(folder.File("new"), folder.File("RPG_RT.exe")));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG_RT.exe"});
    EXPECT_EQ(folder.Read("RPG_RT.exe"), "launcher");
    // The second move goes to a free name, the first to a taken one; both end with a single name
    // holding the source's bytes.
    ASSERT_TRUE(MoveOver(folder.File("RPG_RT.exe"), folder.File("RPG.res")));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG.res"});
    FileError error;
    EXPECT_FALSE(MoveOver(folder.File("gone"), folder.File("RPG.res"), &error));
    EXPECT_NE(error.code, 0);
    // A move without a source must not cost the target: deleting the target first and moving
    // afterwards would lose it here.
    EXPECT_EQ(folder.Read("RPG.res"), "launcher");
}

TEST(FilesTest, ALinkIsASecondNameOfTheSameFile) {
    TempFolder folder;
    folder.Write("RPG.ini", "ini");
    folder.Write("taken", "other");
    ASSERT_TRUE(LinkFile(folder.File("RPG.ini"), folder.File("RPG_RT.ini")));
    EXPECT_FALSE(LinkFile(folder.File("RPG.ini"), folder.File("taken")));
    EXPECT_EQ(folder.Read("taken"), "other");
    // A file's data stays until its last name goes, so the bytes remain readable as RPG_RT.ini.
    ASSERT_TRUE(RemoveFile(folder.File("RPG.ini")));
    EXPECT_EQ(folder.Read("RPG_RT.ini"), "ini");
}

#ifdef _WIN32
// File steps move files whatever their attributes, while the chooser's tests look past them.
TEST(FilesTest, IsFileSeesHiddenAndSystemFilesButNoFolders) {
    TempFolder folder;
    folder.Write("RPG.ini", "x");
    folder.MakeFolder("RPG.res");
    ASSERT_TRUE(SetFileAttributesW(Widen(folder.File("RPG.ini")).c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_TRUE(IsFile(folder.File("RPG.ini")));
    EXPECT_FALSE(FileExists(folder.File("RPG.ini")));
    EXPECT_FALSE(IsFile(folder.File("RPG.res")));
    EXPECT_FALSE(IsFile(folder.File("none")));
}

struct HoldCase {
    const char* name;
    DWORD share;  // what the other program's handle allows
    // The answer expected from IsHeldOpen, and the opposite of what MoveOver returns.
    bool held;
};

class HeldOpenTest : public ::testing::TestWithParam<HoldCase> {};

// Windows renames a file only if every open handle on it shares deletion. A holder sharing reads
// alone therefore still blocks the move, and held is true; with all three share flags the move
// goes through while the handle is open.
TEST_P(HeldOpenTest, AFileIsHeldWhenItsHolderDeniesMovingIt) {
    TempFolder folder;
    folder.Write("RPG_RT.exe", "x");
    HANDLE holder = CreateFileW(Widen(folder.File("RPG_RT.exe")).c_str(), GENERIC_READ,
                                GetParam().share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Asked before the move, which in the sharing_everything case takes the file away from this
    // name.
    EXPECT_EQ(IsHeldOpen(folder.File("RPG_RT.exe")), GetParam().held);
    EXPECT_EQ(MoveOver(folder.File("RPG_RT.exe"), folder.File("moved")), !GetParam().held);
    CloseHandle(holder);
    // In the two held cases the file is still here and now free. In the third it has moved, so
    // this also shows that a missing file does not count as held.
    EXPECT_FALSE(IsHeldOpen(folder.File("RPG_RT.exe")));
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldOpenTest,
    ::testing::Values(HoldCase{"sharing_nothing", 0, true},
                      HoldCase{"sharing_reads", FILE_SHARE_READ, true},
                      HoldCase{"sharing_everything",
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct AttributeCase {
    const char* name;
    DWORD attributes;
    // Expected of FileExists for the file and of PathExist for both the file and the folder.
    bool exists;
};

class HiddenOrSystemTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(HiddenOrSystemTest, HiddenOrSystemEntriesCountAsAbsent) {
    TempFolder folder;
    folder.Write("RPG_RT.exe", "x");
    folder.MakeFolder("Project");
    for (const char* name : {"RPG_RT.exe", "Project"})
        ASSERT_TRUE(SetFileAttributesW(Widen(folder.File(name)).c_str(), GetParam().attributes));
    EXPECT_EQ(FileExists(folder.path() + "\\RPG_RT.exe"), GetParam().exists);
    EXPECT_EQ(PathExist(folder.path() + "\\RPG_RT.exe"), GetParam().exists);
    EXPECT_EQ(PathExist(folder.path() + "\\Project"), GetParam().exists);
}

// Either attribute hides an entry by itself, while read-only and archive change nothing.
INSTANTIATE_TEST_SUITE_P(
    Attributes, HiddenOrSystemTest,
    ::testing::Values(AttributeCase{"normal", FILE_ATTRIBUTE_NORMAL, true},
                      AttributeCase{"read_only", FILE_ATTRIBUTE_READONLY, true},
                      AttributeCase{"archive", FILE_ATTRIBUTE_ARCHIVE, true},
                      AttributeCase{"hidden", FILE_ATTRIBUTE_HIDDEN, false},
                      AttributeCase{"system", FILE_ATTRIBUTE_SYSTEM, false},
                      AttributeCase{"hidden_system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// The root of a drive is reported as "C:\", so a joined name holds two backslashes.
TEST(FilesTest, ADriveRootJoinWithTwoBackslashesStillNamesTheFile) {
    const std::string joined = std::string("C:\\") + "\\qm-root-test.exe";
    // Clears what an interrupted run may have left, as CreateNewFile refuses an existing target.
    // Usually there is nothing to remove, so the result is not looked at.
    RemoveFile(joined);
    ASSERT_TRUE(CreateNewFile(joined, B("root")));
    EXPECT_TRUE(FileExists(joined));
    Bytes read;
    // Read through the name with one backslash, to show that both spellings reach the same file.
    EXPECT_TRUE(ReadWholeFile("C:\\qm-root-test.exe", read));
    EXPECT_EQ(read, B("root"));
    EXPECT_TRUE(RenameFile(joined, "C:\\\\qm-root-test.res"));
    EXPECT_TRUE(FileExists("C:\\qm-root-test.res"));
    EXPECT_TRUE(RemoveFile("C:\\\\qm-root-test.res"));
    EXPECT_FALSE(FileExists("C:\\qm-root-test.res"));
}

TEST(FilesTest, ReplacingAReadOnlyFileFailsAndKeepsIt) {
    TempFolder folder;
    folder.Write("RPG_RT.exe", "original");
    const std::wstring wide = Widen(folder.File("RPG_RT.exe"));
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    FileError error;
    // The empty fourth argument gives no leave to replace a read-only file; staged_files_test.cpp
    // passes {true, name} for that.
    EXPECT_FALSE(ReplaceStaged(RealFiles(), folder.File("RPG_RT.exe"), B("patched"), {}, &error));
    EXPECT_EQ(error.code, ERROR_ACCESS_DENIED);
    folder.Write("new", "launcher");
    // Reset so that the next check cannot pass on the code left by the call before.
    error = {};
    EXPECT_FALSE(MoveOver(folder.File("new"), folder.File("RPG_RT.exe"), &error));
    EXPECT_EQ(error.code, ERROR_ACCESS_DENIED);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.Read("RPG_RT.exe"), "original");
    EXPECT_EQ(folder.Read("new"), "launcher");
    // "new" is still there because its move failed, and no staging file is left from the refused
    // replacement.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"RPG_RT.exe", "new"}));
}

TEST(FilesTest, AFileLockedByAnotherHandleCannotBeReplacedAndKeepsItsBytes) {
    TempFolder folder;
    folder.Write("RPG_RT.exe", "original");
    // A share mode of 0 shuts out readers too, so the bytes can be checked only after the handle
    // is closed.
    HANDLE lock = CreateFileW(Widen(folder.File("RPG_RT.exe")).c_str(), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    FileError error;
    EXPECT_FALSE(ReplaceStaged(RealFiles(), folder.File("RPG_RT.exe"), B("patched"), {}, &error));
    Bytes read;
    EXPECT_FALSE(ReadWholeFile(folder.File("RPG_RT.exe"), read));
    CloseHandle(lock);
    EXPECT_EQ(folder.Read("RPG_RT.exe"), "original");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"RPG_RT.exe"});
}
#endif

// A held file is a lock: a second opener cannot hold it while the first does, can once
// it is let go, and the holder may delete it while it holds it.
TEST(HeldFileTest, OnlyOneHolderAtATimeAndTheHolderMayDeleteIt) {
    TempFolder folder;
    const std::string path = folder.File("~qm~QM.run");
    HeldFile first;
    ASSERT_TRUE(CreateHeldFile(path, B("journal"), first));
    // The failed attempt is handed the holder already in use and must not make it let go: the next
    // call still finds the file held by another.
    EXPECT_FALSE(CreateHeldFile(path, B("other"), first));
    HeldFile second;
    Bytes content;
    EXPECT_EQ(HoldFile(path, second, content), HoldOutcome::kHeldByAnother);
    EXPECT_FALSE(second.held());
    first.Release();
    EXPECT_EQ(HoldFile(path, second, content), HoldOutcome::kHeld);
    // Still the first content, so the refused creation wrote nothing.
    EXPECT_EQ(content, B("journal"));
    EXPECT_TRUE(RemoveFile(path));
    // On Windows a deleted file can linger until its last handle closes, so the hold ends before
    // the name is checked.
    second.Release();
    EXPECT_FALSE(IsFile(path));
    // A missing file has an outcome of its own, apart from a file that someone else holds.
    EXPECT_EQ(HoldFile(path, second, content), HoldOutcome::kNotHeld);
}

}  // namespace
}  // namespace qm
