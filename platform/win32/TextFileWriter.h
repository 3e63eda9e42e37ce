#pragma once
#include "platform/win32/FileReplacement.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::win32 {

// A sequential text file in the system code page opened for output or for append (created when
// missing), as the runtime's Open ... For Output / For Append. For output the file is replaced whole
// at Close (see FileReplacement): until then, and for good when the writer is destroyed without Close
// or a write fails, the old file stays as it was. Appended lines reach the file at each write.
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
    std::filesystem::path path_;
    std::optional<FileReplacement> output_;
    int appendFd_ = -1;
};

}  // namespace orvex::win32
