#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace orvex::win32 {

// Writes a file whole so that a reader, a crash or a full disk never finds it half written: the new
// content goes to a temporary file beside the target, is flushed to disk and renamed over the target
// in one step, and the folder is flushed too. Until Commit the old file is untouched; a replacement
// abandoned (destroyed uncommitted, or failing in Commit) removes its temporary file.
//
// What the rename would change is kept as a user expects:
// - a symbolic link is followed: the file it points at is replaced and the link stays; a link another
//   account made (neither this program's account nor root) is refused with 70, never followed;
// - the new file is created with its final permission bits: the given mode, else the old file's, else
//   0666 less the umask; it takes the old file's owner and group where the process may set them (hard
//   links of the old file keep the old content: the rename gives the name a new file);
// - a read-only target fails with 70 as opening it for writing would, and is never replaced;
// - a regular file whose folder refuses a temporary file or the rename (a sticky folder and another
//   account's file) fails with 70 and is left as it was: it is never written in place;
// - a target that is not a regular file (a FIFO, a device) is the one thing written in place, opened
//   without blocking, so that a pipe nobody reads fails at once.
// Failures raise the runtime's file errors (61 for a full disk, 70, 75, 76, ...). Paths are Linux paths.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& target, std::optional<mode_t> mode = std::nullopt);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The descriptor the new content is written to.
    int Descriptor() const { return fd_; }
    // True when the target (a pipe or a device) is written in place rather than replaced.
    bool InPlace() const { return temporary_.empty(); }
    // Appends bytes to the new content.
    void Write(const std::string& bytes);
    // Flushes the new content to disk and puts it in place of the old.
    void Commit();

    // The whole replacement in one call: `write` writes the content to the descriptor (raising on a
    // failure), then the content is committed.
    static void Replace(const std::filesystem::path& target, const std::function<void(int fd)>& write,
                        std::optional<mode_t> mode = std::nullopt);
    static void Replace(const std::filesystem::path& target, const std::string& bytes,
                        std::optional<mode_t> mode = std::nullopt);

    // Removes temporary files left beside `target` by writers that were killed. Only safe while the
    // caller keeps every other writer of the target away (a lock, a single instance).
    static void RemoveStrays(const std::filesystem::path& target);

private:
    void Abandon();
    [[noreturn]] void Fail(int errnoValue);

    std::filesystem::path named_;      // the path as given, for errors and injected faults
    std::filesystem::path target_;     // the file replaced, links followed
    std::filesystem::path temporary_;  // empty when written in place
    int fd_ = -1;
};

}  // namespace orvex::win32
