#pragma once
#include <cstdio>
#include <string>

namespace orvex::win32 {

// A sequential text file in the system code page opened for output (created or emptied) or for append (created when
// missing), as the runtime's Open ... For Output / For Append. Closed by Close or at destruction.
class TextFileWriter {
public:
    enum class Mode { Output, Append };
    TextFileWriter(const std::string& path, Mode mode);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Print #: the text followed by CR LF.
    void WriteLine(const std::string& text);
    // Print #...; : the text alone.
    void Write(const std::string& text);
    void Close();

    // Opens, appends one line with CR LF and closes, as a log written line by line.
    static void AppendLine(const std::string& path, const std::string& text);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace orvex::win32
