// A photo as the start logo: packing it into the settings block, as the wizard's install
// does, and reading the block back with the picture unpacked, as the Launcher does before
// its logo shows. Built natively, where it sets the packing beside ImageMagick's PNG writer
// for the same pixels in the same run, and for Windows, where run.sh times the shipped
// 32-bit build under Wine.
//   logo_picture_benchmark <photo> [<convert program>]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/timing.h"
#include "installer/settings_block.h"
#include "logo/picture_packing.h"

namespace {

using qm::Bytes;
using qm::Picture;
using qm::benchmarks::BestSecondsAfter;

// The block a one-byte Launcher gets: the block takes the byte, so the file is the block.
Bytes BlockOf(const Picture* logo) {
    qm::PropertyBag bag;
    bag.Write("Maus", std::string("1111116"));
    bag.Write("Title", std::string("Demo Quest"));
    if (logo) {
        bag.Write("Picture", std::int16_t{0});
        bag.Write("Image", *logo);
    }
    Bytes file{0};
    qm::AppendSettingsBlock(file, bag);
    return file;
}

double Milliseconds(double seconds) { return seconds * 1000.0; }

template <typename Work>
double BestMilliseconds(Work work, int rounds) {
    return Milliseconds(BestSecondsAfter([] { return 0; }, [&](int) { work(); }, rounds));
}

// The pixels as a binary PPM, which ImageMagick reads as they are.
void WritePpm(const Picture& picture, const std::string& path) {
    Bytes ppm;
    const std::string header =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    ppm.assign(header.begin(), header.end());
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        ppm.insert(ppm.end(), picture.rgba.begin() + i, picture.rgba.begin() + i + 3);
    qm::RemoveFile(path);
    qm::CreateNewFile(path, ppm);
}

double CommandMilliseconds(const std::string& command, int rounds) {
    return BestMilliseconds([&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    }, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <photo> [<convert program>]\n", argv[0]);
        return 2;
    }
    Picture photo;
    if (!qm::LoadPictureFile(argv[1], photo)) {
        std::fprintf(stderr, "%s does not load\n", argv[1]);
        return 1;
    }
    constexpr int kRounds = 5;
    Bytes block;
    const double pack = BestMilliseconds([&] { block = BlockOf(&photo); }, kRounds);
    const Bytes bare = BlockOf(nullptr);
    const double readBare = BestMilliseconds([&] { (void)qm::ParseSettingsBlock(bare); }, kRounds);
    const double read = BestMilliseconds([&] {
        const qm::PropertyBag bag = qm::ParseSettingsBlock(block);
        const Picture* logo = bag.ReadPicture("Image");
        if (!logo || *logo != photo) std::fprintf(stderr, "the logo did not come back\n");
    }, kRounds);
    std::printf("photo %d x %d, raw RGBA %zu bytes\n", photo.width, photo.height, photo.rgba.size());
    std::printf("pack into the block: %.1f ms, block %zu bytes\n", pack, block.size());
    std::printf("read the block with the logo: %.1f ms; without a logo: %.2f ms; the logo adds %.1f ms\n",
                read, readBare, read - readBare);
    if (argc < 3) return 0;

    const std::string ppm = std::string(argv[1]) + ".ppm";
    const std::string png = std::string(argv[1]) + ".png";
    WritePpm(photo, ppm);
    const std::string convert = std::string("'") + argv[2] + "' '" + ppm + "'";
    // ImageMagick's whole run less its run that reads the pixels and writes nothing.
    const double whole = CommandMilliseconds(convert + " -strip 'png:" + png + "'", kRounds);
    const double readOnly = CommandMilliseconds(convert + " null:", kRounds);
    Bytes pngFile;
    qm::ReadWholeFile(png, pngFile);
    const double writer = whole - readOnly;
    std::printf("ImageMagick: PNG %zu bytes; run %.1f ms, of it reading the pixels %.1f ms, the PNG writer %.1f ms\n",
                pngFile.size(), whole, readOnly, writer);
    std::printf("packing / PNG writer: %.2f (at most 2); block / PNG: %.4f (at most 1)\n",
                pack / writer, static_cast<double>(block.size()) / static_cast<double>(pngFile.size()));
    qm::RemoveFile(ppm);
    qm::RemoveFile(png);
    return 0;
}
