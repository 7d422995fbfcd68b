/*
 * Builds a whole PNG in memory and then writes it to the file in one go. Each row gets a filter
 * byte in front, the rows are compressed into one zlib stream, and three chunks with their
 * checksums carry the header, that stream and the end mark. The compressor compares at two fixed
 * distances instead of searching, so it needs no index of earlier data.
 */
#include "winhost/app/PngFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "host/CFile.h"

namespace winhost {

namespace {

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // Inverting on the way in and out lets a caller pass an earlier result as crc to continue over
    // more bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Writes bits as deflate packs them: from the low end of each byte.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    // Huffman codes go out from their high bit.
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    void Flush() {
        // Fills the rest of a begun byte with zero bits. On a byte boundary nothing is added, so a
        // call too many does no harm.
        if (used_) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

private:
    void Bit(std::uint32_t bit) {
        current_ |= static_cast<std::uint8_t>(bit << used_);
        if (++used_ == 8) Flush();
    }

    std::vector<std::uint8_t>& out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// A symbol of the fixed literal/length code.
void PutSymbol(BitWriter& bits, int symbol) {
    // Each range has its own code length: symbol 150 goes out as 0x190 + 6 = 0x196 in 9 bits,
    // symbol 256 as 0 in 7 bits.
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + symbol - 280, 8);
    }
}

void PutMatch(BitWriter& bits, int length, int distance) {
    static const int lengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int distanceBase[] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    // The search runs down from the largest base and has no lower bound check, so length must be
    // at least 3 and distance at least 1. Length 20 stops at base 19, code 12: symbol 269, then
    // the rest 1 in 2 extra bits. Length 258 has a code of its own without extra bits.
    int code = 28;
    while (lengthBase[code] > length) --code;
    PutSymbol(bits, 257 + code);
    bits.Bits(length - lengthBase[code], lengthExtra[code]);
    int distanceCode = 29;
    while (distanceBase[distanceCode] > distance) --distanceCode;
    // Distance codes are 5 bits long, high bit first, while the extra bits go low bit first.
    // Distance 301 stops at base 257, code 16, and sends the rest 44 in 16 / 2 - 1 = 7 bits.
    bits.Code(distanceCode, 5);
    bits.Bits(distance - distanceBase[distanceCode], distanceCode < 4 ? 0 : distanceCode / 2 - 1);
}

// A zlib stream of one fixed-code deflate block. Screenshots repeat mostly the pixel to
// the left or the one above: only those two distances are tried.
std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& raw, std::size_t rowSize) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter bits(out);
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // fixed codes
    // 3 is one pixel to the left. rowSize counts the filter byte too, so that distance lands on
    // the same column one row up.
    const std::size_t candidates[] = {3, rowSize};
    std::size_t at = 0;
    while (at < raw.size()) {
        std::size_t bestLength = 0, bestDistance = 0;
        for (std::size_t distance : candidates) {
            // There is nothing to copy from before the start, and deflate cannot reach back
            // further than 32768 bytes. With longer rows only the left pixel is tried.
            if (distance > at || distance > 32768) continue;
            std::size_t length = 0;
            // The source may run into the bytes being matched: a run of one colour is copied from
            // itself at distance 3, up to deflate's limit of 258 bytes.
            while (length < 258 && at + length < raw.size() &&
                   raw[at + length] == raw[at + length - distance]) {
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        // Deflate has no match shorter than 3, so such a byte goes out as a literal.
        if (bestLength >= 3) {
            PutMatch(bits, static_cast<int>(bestLength), static_cast<int>(bestDistance));
            at += bestLength;
        } else {
            PutSymbol(bits, raw[at++]);
        }
    }
    PutSymbol(bits, 256);
    // The checksum below is appended to out as whole bytes, so the last partial byte has to be
    // there first.
    bits.Flush();
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // The Adler-32 sums, reduced at each byte so that they stay below 65521 and each fits its
        // 16-bit half.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool WritePng(const Picture& picture, const std::string& path) {
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    // The size must match exactly, because the rows below are copied without further checks. A
    // zero or negative side is refused before stride is relied on.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != stride * static_cast<std::size_t>(picture.height)) {
        return false;
    }
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);  // no filter
        const auto row = picture.rgb.begin() + y * stride;
        raw.insert(raw.end(), row, row + stride);
    }
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
    PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, no interlace

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Zlib(raw, stride + 1));
    PutChunk(png, "IEND", {});

    cfile::File file = cfile::Open(path.c_str(), "wb");
    if (!file) return false;
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) return false;
    // Buffered bytes may go out only on closing, so success depends on this result too.
    return cfile::Close(file);
}

}  // namespace winhost
