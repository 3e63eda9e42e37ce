#pragma once
#include <string>
#include <vector>

namespace orvex::win32 {

// A sequential text file in the system code page opened for input, as the runtime's Open ... For Input: read line by line
// (CR LF, LF or a lone CR end a line), EOF once every line has been read.
class TextFileReader {
public:
    explicit TextFileReader(const std::string& path);

    // EOF: no line is left.
    bool AtEnd() const { return position_ >= text_.size(); }
    // Line Input #: the next line without its line end; 62 past the end.
    std::string LineInput();
    // Every line of a file.
    static std::vector<std::string> ReadLines(const std::string& path);

private:
    std::string text_;
    size_t position_ = 0;
};

}  // namespace orvex::win32
