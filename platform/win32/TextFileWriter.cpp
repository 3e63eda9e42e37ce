#include "platform/win32/TextFileWriter.h"

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <filesystem>

namespace orvex::win32 {

TextFileWriter::TextFileWriter(const std::string& path, Mode mode) {
    std::filesystem::path target = Paths::ToLinux(path);
    if (std::filesystem::is_directory(target)) runtime::Raise(runtime::err::PathFileAccessError);
    file_ = std::fopen(target.c_str(), mode == Mode::Output ? "wbe" : "abe");
    if (!file_) RaiseFileError(errno, target);
}

TextFileWriter::~TextFileWriter() {
    if (file_) std::fclose(file_);
}

void TextFileWriter::WriteLine(const std::string& text) { Write(text + "\r\n"); }

void TextFileWriter::Write(const std::string& text) {
    if (!file_) runtime::Raise(runtime::err::BadFileNameOrNumber);
    std::string bytes = runtime::ToCodePage(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
        runtime::Raise(errno == ENOSPC ? runtime::err::DiskFull : runtime::err::DeviceIOError);
}

void TextFileWriter::Close() {
    if (!file_) return;
    int result = std::fclose(file_);
    file_ = nullptr;
    if (result != 0) runtime::Raise(runtime::err::DeviceIOError);
}

void TextFileWriter::AppendLine(const std::string& path, const std::string& text) {
    TextFileWriter writer(path, Mode::Append);
    writer.WriteLine(text);
    writer.Close();
}

}  // namespace orvex::win32
