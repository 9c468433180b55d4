#include "tests/data/hostile_pictures.h"

#include <zlib.h>

#include <string_view>

#include "common/byte_stream.h"

namespace qm::testing {
namespace {

void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(Bytes& png, std::string_view type, const Bytes& data) {
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    AppendBytes(typed, data);
    AppendBytes(png, typed);
    AppendBigEndian(png, Crc32(typed));
}

// `count` zeros deflated at zlib's best, ended with a full flush, so that the piece
// stands alone and can be repeated: the stream's history starts anew after it.
Bytes DeflatedZeros(z_stream& stream, std::size_t count, int flush) {
    const Bytes zeros(count, 0);
    Bytes out(deflateBound(&stream, static_cast<uLong>(count)) + 64);
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(static_cast<std::size_t>(stream.next_out - out.data()));
    return out;
}

// A zlib stream of `pieces` times `pieceBytes` zeros, deflating the piece only twice.
Bytes ZlibOfZeros(std::size_t pieceBytes, std::size_t pieces) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    Bytes out = DeflatedZeros(stream, pieceBytes, Z_FULL_FLUSH);  // with the stream's header
    const Bytes piece = DeflatedZeros(stream, pieceBytes, Z_FULL_FLUSH);
    for (std::size_t i = 1; i < pieces; ++i) AppendBytes(out, piece);
    deflateEnd(&stream);
    out.insert(out.end(), {0x03, 0x00});  // an empty final block with fixed codes
    const uLong pieceCheck = adler32(adler32(0, nullptr, 0), Bytes(pieceBytes, 0).data(),
                                     static_cast<uInt>(pieceBytes));
    uLong check = pieceCheck;
    for (std::size_t i = 1; i < pieces; ++i)
        check = adler32_combine(check, pieceCheck, static_cast<z_off_t>(pieceBytes));
    AppendBigEndian(out, static_cast<std::uint32_t>(check));
    return out;
}

}  // namespace

Bytes PngInflatingFarPastItsRows() {
    constexpr std::size_t kMiB = 1 << 20;
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian(header, 4);
    AppendBigEndian(header, 4);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, not interlaced
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", ZlibOfZeros(kMiB, 1024));
    AppendChunk(png, "IEND", {});
    return png;
}

Bytes PackedClaimingFarMoreThanItsStream() {
    constexpr std::uint32_t kSide = 4096;
    constexpr std::uint8_t kRgba = 4;
    Bytes packed;
    AppendLittleEndian(packed, kSide);
    AppendLittleEndian(packed, kSide);
    packed.push_back(kRgba);
    const Bytes stream = ZlibOfZeros(80 * 1024, 1);
    packed.push_back(1);  // one strip
    AppendLittleEndian(packed, static_cast<std::uint32_t>(stream.size()));
    AppendBytes(packed, stream);
    return packed;
}

}  // namespace qm::testing
