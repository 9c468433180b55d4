// Writes that fill the disk: each goes past the limit of full_disk.h and fails.
#include "platform/os/files.h"
#include "platform/file_steps/staged_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace qm {
namespace {

using testing::TempFolder;
using Names = std::vector<std::string>;

// Three times the limit, so no write of it can fit, and one that goes out in pieces is cut off
// part way.
const Bytes kPastTheLimit(3 * testing::kFullDiskLimit, 0x5A);

struct FullDiskCase {
    const char* name;
    // Makes the one call under test, which must return false and fill in the error.
    std::function<bool(const TempFolder&, FileError*)> write;
    // The names the folder must hold afterwards; a partial or staging file would be one too many.
    Names left;
};

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, TheWriteFailsAndLeavesNoPartOfItsFile) {
    TempFolder folder("Spiel");
    folder.Write("RPG_RT.exe", "old runtime");
    FileError error;
    EXPECT_FALSE(GetParam().write(folder, &error));
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.description.empty());
    EXPECT_EQ(folder.Names(), GetParam().left);
    const std::string kept = folder.Read("RPG_RT.exe");
    // Compared as a bool and reported by size, so that a failure does not print the whole
    // oversized content.
    EXPECT_TRUE(kept == "old runtime") << "RPG_RT.exe now holds " << kept.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FullDiskTest,
    ::testing::Values(
        FullDiskCase{"CreateNewFile",
                     [](const TempFolder& folder, FileError* error) {
                         return CreateNewFile(folder.File("RPG_RT.new"), kPastTheLimit, error);
                     },
                     {"RPG_RT.exe"}},
        FullDiskCase{"ReplaceStaged",
                     [](const TempFolder& folder, FileError* error) {
                         // The old runtime must outlive the failure, so the new bytes may not
                         // touch RPG_RT.exe before they are completely written.
                         return ReplaceStaged(RealFiles(), folder.File("RPG_RT.exe"), kPastTheLimit,
                                              {}, error);
                     },
                     {"RPG_RT.exe"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
