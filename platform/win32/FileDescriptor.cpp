/*
 * Loops the read and write system calls until the whole of the data is transferred, retrying EINTR
 * and short counts, and returns an errno or 0.
 */
#include "platform/win32/FileDescriptor.h"

#include "platform/win32/FileFaults.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace orvex::win32::FileDescriptor {

int ReadAll(int fd, std::string& bytes, size_t limit) {
    char buffer[65536];
    while (limit > 0) {
        // Each read is at most 64 KiB and never more than the bytes still allowed.
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit));
        // A read of 0 is the end of the file; the bytes appended so far stay in the string.
        if (got == 0) return 0;
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
            limit -= static_cast<size_t>(got);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

int WriteAll(int fd, const std::string& bytes) {
    // An injected fault from FileFaults is returned before any byte is written.
    if (const int injected = FileFaults::Call()) return injected;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put > 0) done += static_cast<size_t>(put);
        else if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace orvex::win32::FileDescriptor
