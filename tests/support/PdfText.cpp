/*
 * Reads pdftotext's output, with its errors merged in, through a pipe; the test fails and shows
 * that output when the pipe cannot open or pdftotext exits nonzero.
 */
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvex::testing {

std::string PdfText(const std::filesystem::path& pdf) {
    std::string text;
    FILE* pipe = popen(("pdftotext '" + pdf.string() + "' - 2>&1").c_str(), "r");
    char buffer[4096];
    for (size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    EXPECT_TRUE(pipe != nullptr && pclose(pipe) == 0) << text;
    return text;
}

}  // namespace orvex::testing
