#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// True when the path exists and is not a directory.
bool FileExists(const std::string& path);

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);

// Replaces the file at `path` with `text` so that a previous file is never
// lost and a half-written one never stays: the text goes to a temporary file
// in the same directory, which is renamed over the target when complete. A
// target that exists and is not a regular file (a device, a FIFO) is opened
// and truncated in place instead. Throws FileCreateError or FileWriteError.
void ReplaceFile(const std::string& path, std::string_view text);

}  // namespace tablorn
