#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::testing {

// Image files as other programs write them, for tests that read pictures. Pixels are 0xAARRGGBB, row by
// row from the top.
namespace ImageFiles {

// A PNG image of 8-bit RGBA pixels (its data stored without compression).
std::string Png(int32_t width, int32_t height, const std::vector<uint32_t>& argb);
// A Windows bitmap of 24-bit pixels, bottom-up, with the common 40-byte header.
std::string Bmp(int32_t width, int32_t height, const std::vector<uint32_t>& argb);
// A picture of one colour.
std::vector<uint32_t> Filled(int32_t width, int32_t height, uint32_t argb);
// Writes the bytes to a file and gives its path.
std::filesystem::path Write(const std::filesystem::path& file, const std::string& bytes);

}  // namespace ImageFiles
}  // namespace orvex::testing
