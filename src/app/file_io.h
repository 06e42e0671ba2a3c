#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tablorn {

// True when the path exists and is not a directory.
bool FileExists(const std::string& path);

// Reads the whole file; false when it cannot be opened or read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& text);

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);

// Writes all bytes, retrying short writes; false on failure.
[[nodiscard]] bool WriteAll(int fd, std::string_view text);

// Copies the bytes [offset, end) of `from` to `to`; false on failure.
[[nodiscard]] bool CopyRange(int from, off_t offset, uint64_t end, int to);

// Writes the whole content into an open file; false on a write failure.
using ContentWriter = std::function<bool(int fd)>;

// Replaces the file at `path` so that a previous file is never lost and a
// half-written one never stays: the content goes to a temporary file in the
// same directory, which is renamed over the target when complete. A target
// that exists and is not a regular file (a device, a FIFO) is opened and
// truncated in place instead. Throws FileCreateError or FileWriteError.
void ReplaceFile(const std::string& path, const ContentWriter& write);
void ReplaceFile(const std::string& path, std::string_view text);

// Gives the nameless file `fd` (opened with O_TMPFILE) the name `path`,
// replacing a previous regular file at once. False when that cannot be done
// (another file system, a device at the path), so that the caller copies
// instead; throws FileWriteError or FileCreateError on a real failure.
[[nodiscard]] bool ReplaceFileByLink(const std::string& path, int fd);

}  // namespace tablorn
