/*
 * Checks how PrepareFilter turns a filter text with bars into the list of NUL-ended strings that a
 * Windows file dialog takes.
 */
#include "logo/logo_chooser.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace std::string_literals;

struct FilterCase {
    const char* name;
    // Without a value, the filter for all files is expected.
    std::optional<std::string> filterstring;
    std::string prepared;
};

class PrepareFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PrepareFilterTest, BarsBecomeNulsAndTheListEndsWithThree) {
    EXPECT_EQ(PrepareFilter(GetParam().filterstring), GetParam().prepared);
}

// The s suffix keeps the NULs inside the literals, where a plain literal would end at the first. A
// closing bar adds no fourth NUL.
INSTANTIATE_TEST_SUITE_P(
    Filters, PrepareFilterTest,
    ::testing::Values(
        FilterCase{"logo_filter", "Bilddateien|*.jpg;*.gif;*.bmp;*.jpeg",
                   "Bilddateien\0*.jpg;*.gif;*.bmp;*.jpeg\0\0\0"s},
        FilterCase{"omitted", std::nullopt, "Alle Dateien (*.*)\0*.*\0\0\0"s},
        FilterCase{"already_ends_in_a_bar", "Bilder|*.bmp|", "Bilder\0*.bmp\0\0\0"s},
        FilterCase{"two_pairs", "A|*.a|B|*.b", "A\0*.a\0B\0*.b\0\0\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
