// Writes seeds for the picture fuzzer into the folder it is given: one BMP file of each
// form that the BMP reader takes, so the fuzzer starts inside every one of its paths, and
// the pictures made in code that ask for far more than their size.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/data/hostile_pictures.h"
#include "tests/support/bmp_files.h"

int main(int argc, char** argv) {
    using namespace qm::testing;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    BmpFile topDown = Fields(kV5, 32, 3, k8888, FieldRows(32, k8888, true, 0x80));
    topDown.height = -topDown.height;
    const std::vector<std::pair<const char*, BmpFile>> seeds = {
        {"one_bit.bmp", Paletted(kInfo, 1, 2)},
        {"four_bits_core.bmp", Paletted(kCore, 4)},
        {"eight_bits_v5.bmp", Paletted(kV5, 8)},
        {"rle8.bmp", RunLength(8, kRle8)},
        {"rle4.bmp", RunLength(4, kRle4)},
        {"rle8_delta.bmp", RunLength(8, {0x01, 0, 0x00, 0x02, 2, 1, 0x01, 1, 0x00, 0x00, 0x04, 2, 0x00, 0x01}, 4, 3)},
        {"sixteen_565.bmp", Fields(kInfo, 16, 3, k565, FieldRows(16, k565))},
        {"sixteen_4444.bmp", Fields(kV3, 16, 3, k4444, FieldRows(16, k4444, false, 0x88))},
        {"twenty_four_core.bmp", Fields(kCore, 24, 0, std::nullopt, FieldRows(24, k888))},
        {"thirty_two_top_down.bmp", topDown},
    };
    std::vector<std::pair<const char*, qm::Bytes>> files = {
        {"png_inflating_far.png", PngInflatingFarPastItsRows()}};
    for (const auto& [name, file] : seeds) files.emplace_back(name, file.Write());
    for (const auto& [name, bytes] : files) {
        if (!qm::CreateNewFile(std::string(argv[1]) + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
