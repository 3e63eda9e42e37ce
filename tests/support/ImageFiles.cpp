/*
 * Builds PNG and BMP file bytes in memory from 0xAARRGGBB pixels. Png writes the signature and
 * then the IHDR, IDAT and IEND chunks through Chunk, which appends the length, type, data and a
 * CRC; Zlib wraps the pixel rows in uncompressed stored blocks. Bmp writes the two headers and
 * then the bottom-up, padded rows through Little. Both read argb[y * width + x], so the vector
 * must hold width × height pixels.
 */
#include "tests/support/ImageFiles.h"

#include <algorithm>
#include <fstream>

namespace orvex::testing::ImageFiles {
namespace {

void Big32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void Little(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// The CRC covers the type and the data but not the length, as PNG requires.
void Chunk(std::string& png, const std::string& type, const std::string& data) {
    Big32(png, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    Big32(png, Crc32(body));
}

// A zlib stream of stored (uncompressed) blocks.
std::string Zlib(const std::string& raw) {
    std::string out("\x78\x01", 2);
    size_t at = 0;
    // A do loop, so empty input still gets one final block of length 0. Blocks hold at most 65535
    // bytes: 70000 bytes become a block of 65535 with flag 0 and a final block of 4465 with flag
    // 1, each followed by its length and that length's one's complement.
    do {
        const size_t length = std::min<size_t>(raw.size() - at, 65535);
        out += static_cast<char>(at + length == raw.size() ? 1 : 0);
        Little(out, static_cast<uint32_t>(length), 2);
        Little(out, static_cast<uint32_t>(~length & 0xFFFF), 2);
        out += raw.substr(at, length);
        at += length;
    } while (at < raw.size());
    // The trailer is the Adler-32 sum of the uncompressed bytes, written big-endian.
    uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    Big32(out, b << 16 | a);
    return out;
}

}  // namespace

std::string Png(int32_t width, int32_t height, const std::vector<uint32_t>& argb) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Big32(header, static_cast<uint32_t>(width));
    Big32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    std::string raw;
    for (int32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter on the row
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y * width + x)];
            // Bytes go out as R, G, B, A, reordered from the pixel's A, R, G, B.
            raw += {static_cast<char>(p >> 16 & 0xFF), static_cast<char>(p >> 8 & 0xFF), static_cast<char>(p & 0xFF),
                    static_cast<char>(p >> 24)};
        }
    }
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

std::string Bmp(int32_t width, int32_t height, const std::vector<uint32_t>& argb) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of pixels and a stride of
    // 16.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t dataSize = stride * static_cast<uint32_t>(height);
    std::string bmp = "BM";
    Little(bmp, 54 + dataSize, 4);
    Little(bmp, 0, 4);
    Little(bmp, 54, 4);
    Little(bmp, 40, 4);
    Little(bmp, static_cast<uint32_t>(width), 4);
    Little(bmp, static_cast<uint32_t>(height), 4);
    Little(bmp, 1, 2);   // planes
    Little(bmp, 24, 2);  // bits per pixel
    Little(bmp, 0, 4);   // no compression
    Little(bmp, dataSize, 4);
    Little(bmp, 3780, 4);  // 96 dots per inch
    Little(bmp, 3780, 4);
    Little(bmp, 0, 4);
    Little(bmp, 0, 4);
    for (int32_t y = height - 1; y >= 0; --y) {
        std::string row;
        // The low 24 bits, written little-endian, give blue, green, red, the order BMP rows use.
        for (int32_t x = 0; x < width; ++x) Little(row, argb[static_cast<size_t>(y * width + x)] & 0xFFFFFF, 3);
        row.resize(stride, '\0');
        bmp += row;
    }
    return bmp;
}

std::vector<uint32_t> Filled(int32_t width, int32_t height, uint32_t argb) {
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
}

std::filesystem::path Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

}  // namespace orvex::testing::ImageFiles
