#pragma once
#include <string>

namespace orvex::updater::modReplaceFile {

// Copies `source` over `destination` so that the destination is never half written: the new file is
// written beside it under a temporary name and renamed into place in one step. A program or library
// that still maps the old file keeps running on it. A failure raises the runtime's file error
// (53, 70, 76, ...) and leaves the destination and its folder as they were.
void ReplaceFile(const std::string& source, const std::string& destination);

}  // namespace orvex::updater::modReplaceFile
