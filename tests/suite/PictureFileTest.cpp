// LoadPicture: image files as other programs write them become pictures with their pixels.
#include "platform/suite/PictureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Error.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::suite {
namespace {

using orvex::testing::TestEnvironment;
namespace ImageFiles = orvex::testing::ImageFiles;

// Writes the low `bytes` bytes of value, least significant first, so Little(0x0102, 2) gives the
// bytes 02 01; any higher bytes are dropped.
std::string Little(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// A bitmap file with a 40-byte header (or the 12-byte one of the oldest bitmaps), what follows the
// header (masks, palette) and the pixel rows as they lie in the file.
std::string Bitmap(int32_t width, int32_t height, uint16_t bits, uint32_t compression, const std::string& afterHeader,
                   const std::string& rows, bool core = false) {
    // The 12-byte header holds its size, width and height in two bytes each, one plane and the bit
    // count; the 40-byte one widens width and height to four bytes and adds the compression, the
    // size of the row data, two fields of 3780 and two zero fields. The 12-byte header ignores
    // compression.
    std::string header;
    if (core) {
        header = Little(12, 4) + Little(static_cast<uint32_t>(width), 2) + Little(static_cast<uint32_t>(height), 2) +
                 Little(1, 2) + Little(bits, 2);
    } else {
        header = Little(40, 4) + Little(static_cast<uint32_t>(width), 4) + Little(static_cast<uint32_t>(height), 4) +
                 Little(1, 2) + Little(bits, 2) + Little(compression, 4) + Little(static_cast<uint32_t>(rows.size()), 4) +
                 Little(3780, 4) + Little(3780, 4) + Little(0, 4) + Little(0, 4);
    }
    // The 14 counts the file header written below: "BM", the file size, four zero bytes and the
    // pixel offset. With the 12-byte header, nothing after it and 4 bytes of rows, the offset is
    // 26 and the file size is 30.
    const auto offset = static_cast<uint32_t>(14 + header.size() + afterHeader.size());
    return "BM" + Little(offset + static_cast<uint32_t>(rows.size()), 4) + Little(0, 4) + Little(offset, 4) + header +
           afterHeader + rows;
}

// Each call writes into the scratch folder under the given name, so reusing a name replaces the
// earlier file.
std::filesystem::path File(const std::string& name, const std::string& bytes) {
    return ImageFiles::Write(TestEnvironment::Scratch() / name, bytes);
}

constexpr uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF, Black = 0xFF000000;

TEST(PictureFile, ReadsBitmapsAndPngImagesWithTheirPixels) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t width, height;
        std::vector<uint32_t> pixels;
    };
    const std::string redBlueEntries = std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    // The rows are given as they lie in the file. The two 32-bit cases differ only in compression
    // and masks: with compression 0 the top byte, written as 00, comes back as FF.
    const Case cases[] = {
        {"24 bits, bottom-up", ImageFiles::Bmp(2, 2, {Red, Green, Blue, White}), 2, 2, {Red, Green, Blue, White}},
        {"8-bit palette, top-down",
         Bitmap(2, -2, 8, 0, redBlueEntries, std::string("\x00\x01\x00\x00\x01\x00\x00\x00", 8)), 2, 2,
         {Red, Blue, Blue, Red}},
        {"1 bit, a row of three", Bitmap(3, 1, 1, 0, std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8),
                                         std::string("\xA0\x00\x00\x00", 4)), 3, 1, {White, Black, White}},
        {"16 bits, five per colour", Bitmap(1, 1, 16, 0, "", std::string("\x00\x7C\x00\x00", 4)), 1, 1, {Red}},
        {"32 bits, masks with alpha",
         Bitmap(1, 1, 32, 6, Little(0xFF0000, 4) + Little(0xFF00, 4) + Little(0xFF, 4) + Little(0xFF000000, 4),
                Little(0x80102030, 4)), 1, 1, {0x80102030}},
        {"32 bits, no alpha in plain rows", Bitmap(1, 1, 32, 0, "", Little(0x00102030, 4)), 1, 1, {0xFF102030}},
        {"the oldest header", Bitmap(1, 1, 24, 0, "", std::string("\xFF\x00\x00\x00", 4), true), 1, 1, {Blue}},
        {"PNG with transparency", ImageFiles::Png(2, 1, {0x80FF0000, Green}), 2, 1, {0x80FF0000, Green}},
    };
    // SCOPED_TRACE tags each failure inside the loop with the case name. The ASSERT ends the test
    // before picture is dereferenced when loading gave no picture or no pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::StdPicturePtr picture;
        EXPECT_NO_THROW(picture = PictureFile::LoadPicture(File("picture", c.bytes).string()));
        ASSERT_TRUE(picture && picture->HasPixels());
        EXPECT_EQ(picture->PixelWidth(), c.width);
        EXPECT_EQ(picture->PixelHeight(), c.height);
        EXPECT_EQ(picture->Pixels(), c.pixels);
    }
    // An inch of pixels at 96 dots per inch is 2540 hundredths of a millimetre.
    const auto inch = PictureFile::LoadPicture(File("inch.png", ImageFiles::Png(96, 48, ImageFiles::Filled(96, 48, Red))).string());
    EXPECT_EQ(inch->Width(), 2540);
    EXPECT_EQ(inch->Height(), 1270);
    EXPECT_EQ(inch->Type(), 1);
}

TEST(PictureFile, RefusesWhatIsNoPictureWithTheRuntimesErrors) {
    const std::string bitmap = ImageFiles::Bmp(2, 2, ImageFiles::Filled(2, 2, Red));
    std::string huge = ImageFiles::Png(1, 1, {Red});
    // Bytes 16 to 23 are the width and height in the PNG header chunk, each a big-endian four-byte
    // number.
    huge.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));  // 65536 x 65536 in its header
    // A directory named like a bitmap makes the path exist without being readable as a file, which
    // must give PathFileAccessError rather than FileNotFound.
    std::filesystem::create_directories(TestEnvironment::Scratch() / "folder.bmp");
    struct Case {
        const char* name;
        std::string path;
        int32_t error;
    };
    // The cut bitmap loses its last four bytes, so its rows end before the size its header gives.
    // The run-length case uses compression 1 with 8 bits, and the damaged PNG keeps only its first
    // 40 bytes.
    const Case cases[] = {
        {"no such file", (TestEnvironment::Scratch() / "missing.bmp").string(), runtime::err::FileNotFound},
        {"a folder", (TestEnvironment::Scratch() / "folder.bmp").string(), runtime::err::PathFileAccessError},
        {"a text", File("text.bmp", "not a picture").string(), runtime::err::InvalidPicture},
        {"an empty file", File("empty.png", "").string(), runtime::err::InvalidPicture},
        {"a cut bitmap", File("cut.bmp", bitmap.substr(0, bitmap.size() - 4)).string(), runtime::err::InvalidPicture},
        {"run-length rows", File("rle.bmp", Bitmap(2, 2, 8, 1, std::string(8, '\0'), std::string(8, '\0'))).string(),
         runtime::err::InvalidPicture},
        {"a damaged PNG", File("damaged.png", ImageFiles::Png(4, 4, ImageFiles::Filled(4, 4, Red)).substr(0, 40)).string(),
         runtime::err::InvalidPicture},
        {"a PNG too large to hold", File("huge.png", huge).string(), runtime::err::InvalidPicture},
    };
    // Only runtime::Error is caught, so any other exception escapes and fails the test; a load
    // that returns is reported with the case name.
    for (const Case& c : cases) {
        try {
            PictureFile::LoadPicture(c.path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), c.error) << c.name << ": " << e.Description();
        }
    }
}

}  // namespace
}  // namespace orvex::suite
