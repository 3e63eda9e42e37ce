/*
 * Reads the whole file once at construction, converted from the system code page, then hands out
 * lines by moving position_ through that text. AtEnd is true once position_ reaches the end.
 */
#include "platform/win32/TextFileReader.h"

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileSystem.h"

#include <vector>

namespace orvex::win32 {

TextFileReader::TextFileReader(const std::string& path) : text_(runtime::FromCodePage(FileSystem::ReadAllBytes(path))) {}

std::string TextFileReader::LineInput() {
    if (AtEnd()) runtime::Raise(runtime::err::InputPastEndOfFile);
    size_t end = text_.find_first_of("\r\n", position_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(position_, end - position_);
    position_ = end;
    // A CR and then an LF are each taken at most once, so CR LF is one line end. "a\r\n\rb" gives
    // "a", "" and "b", and a final line end adds no empty last line.
    if (position_ < text_.size() && text_[position_] == '\r') ++position_;
    if (position_ < text_.size() && text_[position_] == '\n') ++position_;
    return line;
}

std::vector<std::string> TextFileReader::ReadLines(const std::string& path) {
    TextFileReader reader(path);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.LineInput());
    return lines;
}

}  // namespace orvex::win32
