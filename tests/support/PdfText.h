#pragma once
#include <filesystem>
#include <string>

namespace orvex::testing {

// The text of a PDF file as pdftotext reads it, pages separated by form feeds; a test fails when the file
// cannot be read.
std::string PdfText(const std::filesystem::path& pdf);

}  // namespace orvex::testing
