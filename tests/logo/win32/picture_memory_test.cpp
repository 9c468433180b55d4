// The decoder's memory under Wine, each picture loaded in a process of its own: a file that
// asks for far more than its size is refused, or taken, with the peak working set at most
// twice its declared picture (four bytes a pixel) and 16 MB above the working set before.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/os/files.h"
#include "tests/data/hostile_pictures.h"
#include "tests/support/job_process_win32.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver_win32.h"

namespace qm {
namespace {

struct MemoryCase {
    const char* name;
    std::function<Bytes()> content;
    int width;  // as the file declares it
    int height;
    bool taken;
};

Bytes DataFile(const std::string& name) {
    Bytes content;
    EXPECT_TRUE(ReadWholeFile(std::string(QM_TEST_DATA) + "/" + name, content)) << name;
    return content;
}

class PictureMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(PictureMemoryTest, StaysWithinTwiceTheDeclaredPicture) {
    const MemoryCase& c = GetParam();
    testing::TempFolder folder;
    const std::string picture = folder.File("picture");
    const std::string result = folder.File("result.txt");
    ASSERT_TRUE(CreateNewFile(picture, c.content()));
    testing::JobProcess probe;
    ASSERT_TRUE(probe.Start(Widen(QM_PEAK_PROBE),
                            L"\"" + testing::WindowsPath(picture) + L"\" \"" +
                                testing::WindowsPath(result) + L"\""));
    ASSERT_TRUE(probe.WaitForExit(60000));
    ASSERT_EQ(probe.ExitCode(), 0u);
    std::FILE* file = std::fopen(result.c_str(), "r");
    ASSERT_NE(file, nullptr);
    int taken = -1;
    unsigned long aboveIdle = 0;
    ASSERT_EQ(std::fscanf(file, "%d %lu", &taken, &aboveIdle), 2);
    std::fclose(file);
    EXPECT_EQ(taken == 1, c.taken);
    const unsigned long long allowed =
        2ull * c.width * c.height * 4 + 16ull * 1024 * 1024;
    EXPECT_LE(aboveIdle, allowed) << "peak working set " << aboveIdle / 1024 << " KB above idle";
    std::printf("%s: %s, peak working set %lu KB above idle (allowed %llu KB)\n", c.name,
                taken ? "taken" : "refused", aboveIdle / 1024, allowed / 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureMemoryTest,
    ::testing::Values(
        MemoryCase{"PngOf4x4InflatingTo1GiB", [] { return testing::PngInflatingFarPastItsRows(); }, 4, 4, false},
        MemoryCase{"ProgressiveJpegClaiming4096Square", [] { return DataFile("logo_claims_4096.jpg"); }, 4096, 4096, false},
        MemoryCase{"OneColourGifOf4096Square", [] { return DataFile("large/logo_4096_flat.gif"); }, 4096, 4096, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
