#pragma once
#include <string>

namespace orvex::updater::modReplaceFile {

// Copies `source` over `destination` so that the destination is never half written: the new file is
// written beside it, flushed to disk and renamed into place in one step (win32::FileReplacement). The
// bytes move in chunks of 1 MiB, so a file of any size is copied in that much memory. A program or
// library that still maps the old file keeps running on it. A failure raises the runtime's file error
// (53, 61, 70, 76, ...) and leaves the destination as it was, with no staged copy beside it.
void ReplaceFile(const std::string& source, const std::string& destination);

// Removes the staged copies that a copy to `destination` killed before its end left beside it.
// Nothing is reported: a staged copy that cannot be removed is removed at a later run.
void RemoveStagedCopies(const std::string& destination);

}  // namespace orvex::updater::modReplaceFile
