/*
 * Reads an image file into a StdPicture of ARGB pixels, one 32-bit value per pixel with alpha in
 * the top byte. LoadPicture reads the whole file and picks a reader from its first bytes.
 * ReadBitmap parses the BMP headers itself through Bytes, whose reads raise "Invalid picture"
 * instead of running past the end. ReadPng checks the size in the PNG header, then lets cairo
 * decode the stream and turns cairo's premultiplied pixels into whole colours. Both readers check
 * the size against MaxPixels before they allocate anything.
 */
#include "platform/suite/PictureFile.h"

#include <cairo.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/win32/FileSystem.h"

namespace orvex::suite::PictureFile {
namespace {

[[noreturn]] void Invalid() { runtime::Raise(runtime::err::InvalidPicture); }

// The bytes of a file, read little-endian (BMP) or big-endian (PNG) at an offset that must lie inside.
class Bytes {
public:
    explicit Bytes(std::string_view data) : data_(data) {}
    size_t Size() const { return data_.size(); }
    uint32_t Little(size_t at, size_t count) const {
        Need(at, count);
        uint32_t value = 0;
        // The loop runs from the last byte down, so the byte at `at` lands lowest: bytes 0x34 0x12
        // with count 2 give 0x1234.
        for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<uint8_t>(data_[at + i]);
        return value;
    }
    uint32_t Big32(size_t at) const {
        Need(at, 4);
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(data_[at + i]);
        return value;
    }
    void Need(size_t at, size_t count) const {
        // The check is split so that `at + count` is never computed and cannot wrap: `at` is
        // checked first, then `count` against what is left.
        if (at > data_.size() || count > data_.size() - at) Invalid();
    }
    const uint8_t* At(size_t at) const { return reinterpret_cast<const uint8_t*>(data_.data()) + at; }

private:
    std::string_view data_;
};

void CheckSize(int64_t width, int64_t height) {
    // The product is 64-bit, so two 32-bit sizes cannot overflow it. MaxPixels is 2^26.
    if (width <= 0 || height <= 0 || width * height > MaxPixels) Invalid();
}

constexpr uint32_t Opaque = 0xFF000000u;

uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// One colour channel of a bit-field pixel, scaled to 0..255; a channel without a mask reads `absent`.
struct Channel {
    uint32_t Mask = 0;
    uint32_t Read(uint32_t pixel, uint32_t absent) const {
        if (Mask == 0) return absent;
        const int shift = std::countr_zero(Mask);
        const uint64_t top = Mask >> shift;
        // The field is shifted down and scaled against its own maximum. With mask 0x7C00 the shift
        // is 10 and top is 31, so a field of 31 gives 255 and 16 gives 16*255/31 = 131. The 64-bit
        // top keeps the product from overflowing for a full 32-bit mask.
        return static_cast<uint32_t>(((pixel & Mask) >> shift) * 255 / top);
    }
};

// BI_RGB, BI_BITFIELDS and BI_ALPHABITFIELDS; run-length and embedded formats are not read.
constexpr uint32_t PlainRows = 0, BitFields = 3, AlphaBitFields = 6;

runtime::StdPicturePtr ReadBitmap(const Bytes& file) {
    // Offset 10 of the 14-byte file header holds where the pixel rows begin. The info header
    // starts at 14 and opens with its own size.
    const size_t dataOffset = file.Little(10, 4);
    const size_t headerSize = file.Little(14, 4);
    const bool core = headerSize == 12;
    if (!core && headerSize < 40) Invalid();
    // The core header's sizes are unsigned 16-bit, the later ones' signed 32-bit (a negative height is a
    // top-down bitmap).
    const int64_t width = core ? int64_t{file.Little(18, 2)} : int64_t{static_cast<int32_t>(file.Little(18, 4))};
    const int64_t signedHeight =
        core ? int64_t{file.Little(20, 2)} : int64_t{static_cast<int32_t>(file.Little(22, 4))};
    const uint32_t planes = file.Little(core ? 22 : 26, 2);
    const uint32_t bits = file.Little(core ? 24 : 28, 2);
    const uint32_t compression = core ? PlainRows : file.Little(30, 4);
    const bool topDown = signedHeight < 0;
    const int64_t height = topDown ? -signedHeight : signedHeight;
    CheckSize(width, height);
    if (planes != 1) Invalid();

    // Colour masks: in the header from its fourth version on, else right after it when it asks for them.
    Channel red, green, blue, alpha;
    size_t afterHeader = 14 + headerSize;
    if (compression == BitFields || compression == AlphaBitFields) {
        if (bits != 16 && bits != 32) Invalid();
        // From a 52-byte header on, the masks sit in the header right after its first 40 bytes.
        // Otherwise they follow the header.
        const size_t masks = headerSize >= 52 ? 14 + 40 : afterHeader;
        red.Mask = file.Little(masks, 4);
        green.Mask = file.Little(masks + 4, 4);
        blue.Mask = file.Little(masks + 8, 4);
        if (headerSize >= 56 || compression == AlphaBitFields) alpha.Mask = file.Little(masks + 12, 4);
        if (headerSize < 52) afterHeader += compression == AlphaBitFields ? 16 : 12;
    } else if (compression != PlainRows) {
        Invalid();
    } else if (bits == 16) {
        // With no masks given, 16-bit pixels take five bits each for red, green and blue, and the
        // top bit is ignored.
        red.Mask = 0x7C00;
        green.Mask = 0x03E0;
        blue.Mask = 0x001F;
    }

    std::vector<uint32_t> palette;
    if (bits == 1 || bits == 4 || bits == 8) {
        const uint32_t used = core ? 0 : file.Little(46, 4);
        // A non-zero "colours used" count below the depth's maximum limits the entries read. With
        // 8 bits and 16 used, 16 entries are read and the other 240 are filled in below.
        const size_t count = used != 0 && used < (1u << bits) ? used : size_t{1} << bits;
        const size_t entry = core ? 3 : 4;
        // A short palette (some writers store fewer entries than the depth allows) leaves the rest black.
        for (size_t i = 0; i < count && afterHeader + i * entry + 3 <= dataOffset; ++i) {
            file.Need(afterHeader + i * entry, 3);
            const uint8_t* c = file.At(afterHeader + i * entry);
            // Palette entries are stored blue, green, red. Core entries have 3 bytes, later ones
            // 4.
            palette.push_back(Argb(0xFF, c[2], c[1], c[0]));
        }
        // The palette gets all 2^bits entries, so any index taken from the pixel data is in range.
        palette.resize(size_t{1} << bits, Opaque);
    } else if (bits != 16 && bits != 24 && bits != 32) {
        Invalid();
    }

    // Each row is padded to a multiple of 4 bytes. For width 3 at 24 bits: (72 + 31) / 32 * 4 = 12
    // bytes, of which 9 are used.
    const size_t stride = static_cast<size_t>((width * bits + 31) / 32 * 4);
    // The whole pixel area is checked once here, so the loops below read through At without
    // further checks.
    file.Need(dataOffset, stride * static_cast<size_t>(height));
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int64_t y = 0; y < height; ++y) {
        // Bottom-up files store the bottom row first, so output row 0 reads the last stored row.
        const uint8_t* row = file.At(dataOffset + static_cast<size_t>(topDown ? y : height - 1 - y) * stride);
        uint32_t* out = pixels.data() + y * width;
        for (int64_t x = 0; x < width; ++x) {
            switch (bits) {
                case 1: case 4: case 8: {
                    const int64_t bit = x * bits;
                    // The leftmost pixel is in the high bits of a byte. At 4 bits, x = 2 is bit 8,
                    // so byte 1 shifted right by 4 (the high nibble); x = 3 is bit 12, so byte 1
                    // shifted by 0.
                    const uint32_t index = row[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
                    out[x] = palette[index];
                    break;
                }
                // 24-bit pixels are stored blue, green, red.
                case 24: out[x] = Argb(0xFF, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
                default: {
                    const size_t size = bits / 8;
                    uint32_t pixel = 0;
                    // The 2- or 4-byte pixel is assembled little-endian, so the masks apply to it
                    // as written in the header.
                    for (size_t i = size; i-- > 0;) pixel = pixel << 8 | row[static_cast<size_t>(x) * size + i];
                    // Plain 32-bit rows are blue, green, red and a byte that is not alpha.
                    if (bits == 32 && compression == PlainRows) out[x] = Opaque | (pixel & 0xFFFFFF);
                    else out[x] = Argb(alpha.Read(pixel, 0xFF), red.Read(pixel, 0), green.Read(pixel, 0), blue.Read(pixel, 0));
                }
            }
        }
    }
    return std::make_shared<runtime::StdPicture>(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                 std::move(pixels));
}

// cairo reads the PNG; its size is checked first, from the image header, so that a small file cannot
// ask for an image larger than MaxPixels.
struct PngSource {
    const Bytes& File;
    // The read position in File. ReadPng only moves it forward by a length it has already checked,
    // so it never passes Size.
    size_t At = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    if (length > source->File.Size() - source->At) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->File.At(source->At), length);
    source->At += length;
    return CAIRO_STATUS_SUCCESS;
}

runtime::StdPicturePtr ReadPng(const Bytes& file) {
    // Width and height are the first two big-endian words of the IHDR chunk, after the 8-byte
    // signature and the chunk's length and type. Big32 raises Invalid on a file too short to hold
    // them. As unsigned values widened to 64 bits, huge sizes stay positive and fail the MaxPixels
    // test.
    CheckSize(file.Big32(16), file.Big32(20));
    PngSource source{file};
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create_from_png_stream(ReadPng, &source), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) Invalid();
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    // Only the two 32-bit-per-pixel formats are unpacked below, so any other format is rejected.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) Invalid();
    // The flush comes before the surface's memory is read directly.
    cairo_surface_flush(surface.get());
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by cairo's stride, which may exceed width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // cairo's pixel is a native 32-bit word with alpha in its top byte, so reading it as
            // uint32_t needs no byte-order handling.
            const uint32_t a = format == CAIRO_FORMAT_RGB24 ? 0xFF : p >> 24;
            // cairo keeps colours premultiplied by their alpha; the picture keeps them whole.
            auto whole = [a](uint32_t c) { return a == 0xFF ? c : a == 0 ? 0 : (c * 255 + a / 2) / a; };
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                Argb(a, whole(p >> 16 & 0xFF), whole(p >> 8 & 0xFF), whole(p & 0xFF));
        }
    }
    return std::make_shared<runtime::StdPicture>(width, height, std::move(pixels));
}

}  // namespace

runtime::StdPicturePtr LoadPicture(const std::string& fileName) {
    // The whole file is held in `data`, which outlives `file` and every view into it.
    const std::string data = win32::FileSystem::ReadAllBytes(fileName);
    const Bytes file(data);
    static constexpr std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);
    if (data.starts_with(PngSignature)) return ReadPng(file);
    if (data.starts_with("BM")) return ReadBitmap(file);
    // Invalid never returns, so no value is needed here.
    Invalid();
}

}  // namespace orvex::suite::PictureFile
