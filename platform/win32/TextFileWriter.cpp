/*
 * Writes text in the system code page in one of two ways, chosen by the mode. For output it goes
 * through a FileReplacement, whose Commit at Close puts the new file in place. For append it goes
 * through a descriptor, so each Write reaches the file at once. Only one of output_ and appendFd_
 * is in use, and Close clears it, so a Write after Close raises BadFileNameOrNumber.
 */
#include "platform/win32/TextFileWriter.h"

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileDescriptor.h"
#include "platform/win32/FileError.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvex::win32 {

TextFileWriter::TextFileWriter(const std::string& path, Mode mode) : path_(Paths::ToLinux(path)) {
    if (mode == Mode::Output) {
        output_.emplace(path_);
        return;
    }
    // A folder is refused here with PathFileAccessError instead of through the errno of open.
    if (std::filesystem::is_directory(path_)) runtime::Raise(runtime::err::PathFileAccessError);
    appendFd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (appendFd_ < 0) RaiseFileError(errno, path_);
}

TextFileWriter::~TextFileWriter() {
    if (appendFd_ >= 0) ::close(appendFd_);
}

void TextFileWriter::WriteLine(const std::string& text) { Write(text + "\r\n"); }

void TextFileWriter::Write(const std::string& text) {
    std::string bytes = runtime::ToCodePage(text);
    // In output mode the bytes stay with the FileReplacement until Commit.
    if (output_) return output_->Write(bytes);
    if (appendFd_ < 0) runtime::Raise(runtime::err::BadFileNameOrNumber);
    if (int error = FileDescriptor::WriteAll(appendFd_, bytes); error != 0) RaiseFileError(error, path_);
}

void TextFileWriter::Close() {
    if (output_) {
        // The writer is closed whether or not the new file could be put in place.
        try {
            output_->Commit();
        } catch (...) {
            output_.reset();
            throw;
        }
        output_.reset();
        return;
    }
    // A second Close in append mode does nothing.
    if (appendFd_ < 0) return;
    int result = ::close(appendFd_);
    // Cleared before the error is raised, so the destructor never closes this descriptor a second
    // time.
    appendFd_ = -1;
    if (result != 0) RaiseFileError(errno, path_);
}

void TextFileWriter::AppendLine(const std::string& path, const std::string& text) {
    TextFileWriter writer(path, Mode::Append);
    writer.WriteLine(text);
    writer.Close();
}

}  // namespace orvex::win32
