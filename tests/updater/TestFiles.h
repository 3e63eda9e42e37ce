#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Files as the update program's tests write and read them.
namespace orvex::updater::testfiles {

using Lines = std::vector<std::string>;

inline std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the file, making its folder first.
inline void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The lines of a text, each ended by `lineEnd` (the last one may lack it).
inline Lines SplitLines(const std::string& text, const std::string& lineEnd = "\r\n") {
    Lines lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(lineEnd, start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + lineEnd.size();
    }
    return lines;
}

}  // namespace orvex::updater::testfiles
