// Reading whole files and writing a file so that no half-written one is ever seen.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tablorn {

// True when the path exists and is not a directory.
bool FileExists(const std::string& path);

// What ReadRegularFile found.
struct RegularFileRead {
  enum class Status : uint8_t { kRead, kCannotOpen, kNotRegular, kTooLarge };
  Status status = Status::kRead;
  int error = 0;      // kCannotOpen: the errno of the failing call
  mode_t mode = 0;    // kNotRegular: what stands at the path
  uint64_t size = 0;  // kTooLarge: the size found (at least limit + 1)
};

// Reads a regular file of at most `limit` bytes into `text`. The path is
// opened without blocking and examined on the open descriptor, so that a
// FIFO or device put there at any moment is refused, never read; a file
// that grows past the limit while it is read is refused too.
RegularFileRead ReadRegularFile(const std::string& path, uint64_t limit, std::string& text);

// What a file of mode `mode` is, for a message: "a directory", "a FIFO"...
std::string FileTypeName(mode_t mode);

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);

// Writes all bytes, retrying short writes; false on failure.
[[nodiscard]] bool WriteAll(int fd, std::string_view text);

// Copies the bytes [offset, end) of `from` to `to`; false on failure.
[[nodiscard]] bool CopyRange(int from, off_t offset, uint64_t end, int to);

// Writes the whole content into an open file; false on a write failure.
using ContentWriter = std::function<bool(int fd)>;

// The file a write to `path` reaches: symbolic links are followed to their
// final target, which need not exist yet (its directory must, for a write
// to succeed). False, with the errno in `error`, when the path cannot be
// resolved: a loop or too many links (ELOOP), a component that is no
// directory, a name too long, a link that cannot be read.
[[nodiscard]] bool FinalTarget(const std::string& path, std::string& target, int& error);

// A file without a name in `dir` (O_TMPFILE), open for reading and writing,
// so that nothing of it can be seen or left behind until it is linked into
// place; -1 when the directory's file system has no such files or it cannot
// be made.
int CreateNamelessFile(const std::string& dir);

// Replaces the file at `path` (at the final target of a symbolic link) so
// that a previous file is never lost and a half-written one never seen or
// left: the content goes to a nameless file in the target's directory,
// which takes the target's place at once when complete, with the
// permission bits of the file it replaces. A target that exists and is not
// a regular file (a device, a FIFO) is opened and truncated in place
// instead. A path that cannot be resolved (see FinalTarget) is left as it
// is. Throws FileCreateError or FileWriteError.
void ReplaceFile(const std::string& path, const ContentWriter& write);
void ReplaceFile(const std::string& path, std::string_view text);

// Gives the nameless file `fd` (from CreateNamelessFile, complete) the
// place of the file at `path`, as ReplaceFile does. False when that cannot
// be done (another file system, a device at the path), so that the caller
// copies instead; throws FileWriteError or FileCreateError on a real
// failure.
[[nodiscard]] bool ReplaceFileByLink(const std::string& path, int fd);

}  // namespace tablorn
