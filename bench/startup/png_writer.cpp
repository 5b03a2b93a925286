/*
 * Builds a whole PNG file in memory and writes it out in one go. WritePng turns the pixels into
 * filtered rows, wraps these in a zlib stream of stored blocks, and has PutChunk frame the header,
 * the data and the end mark with lengths and CRCs.
 */
#include "png_writer.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step per bit, lowest first: 128 shifts down to 1 in seven steps, and the eighth
        // makes it 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(value >> shift));
}

// A chunk: length, type, data, CRC of type and data.
void PutChunk(std::string& out, const char (&type)[5], const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    // Takes four characters to leave out the literal's closing null. The length written above
    // counts the data alone.
    const std::string body = std::string(type, 4) + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : body) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    out += body;
    PutBigEndian(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

bool WritePng(const char* path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    if (rgb.size() != std::size_t{3} * width * height) return false;
    // The raw stream: each row starts with filter type 0 (none).
    std::string raw;
    raw.reserve(rgb.size() + height);
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgb.data()) + std::size_t{3} * width * y, 3 * width);
    }
    // zlib: header, stored deflate blocks of at most 65535 bytes, Adler-32.
    std::string zlib = {char(0x78), char(0x01)};
    std::size_t at = 0;
    // Runs at least once, so even an empty stream gets its final block. For 231 by 290 pixels raw
    // has 290 * 694 = 201260 bytes: three full blocks and one of 4655.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        // Deflate wants the length low byte first, unlike PNG's own numbers, followed by its
        // complement.
        zlib.push_back(char(length & 0xFF));
        zlib.push_back(char(length >> 8));
        zlib.push_back(char(~length & 0xFF));
        zlib.push_back(char((~length >> 8) & 0xFF));
        zlib.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Covers the raw bytes only, not the block headers.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(zlib, (b << 16) | a);

    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header += {char(8), char(2), char(0), char(0), char(0)};  // 8-bit RGB, no interlace
    std::string file = "\x89PNG\r\n\x1a\n";
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", zlib);
    PutChunk(file, "IEND", {});

    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors in flushing buffered data.
    return std::fclose(out) == 0 && written;
}
