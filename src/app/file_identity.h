// Which file a path names, its size and modification time: what tells it was changed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace tablorn {

// What tells that a file was replaced or written to: which file the path
// names, its size and its modification time.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
};

// The identity of the file at `path` now; `exists` is false when there is
// none (or it cannot be examined).
FileIdentity IdentityOf(const std::string& path);

// The two paths name one existing file: the same device and inode, so that
// another path to it, a hard link or a symbolic link counts too. False when
// either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// What differs between two readings of the same path, for a message
// ("its size went from 10 to 4 bytes"); empty when nothing does, or when
// there was no file at the first reading.
std::string DescribeChange(const FileIdentity& before, const FileIdentity& after);

}  // namespace tablorn
