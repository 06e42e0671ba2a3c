#include "app/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "app/failures.h"

namespace tablorn {
namespace {

// Writes into a device or FIFO that stands at the target path.
void WriteInPlace(const std::string& path, const ContentWriter& write) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw FileCreateError(path);
  const bool written = write(fd);
  if (::close(fd) != 0 || !written) throw FileWriteError(path);
}

// True when something other than a regular file or a directory stands there.
bool IsSpecialFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Removes a temporary name unless it has been renamed into place.
struct TempName {
  std::string path;
  bool keep = false;
  ~TempName() {
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool CopyRange(int from, off_t offset, uint64_t end, int to) {
  char buffer[1 << 16];
  while (static_cast<uint64_t>(offset) < end) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, end - static_cast<uint64_t>(offset)));
    const ssize_t n = ::pread(from, buffer, want, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !WriteAll(to, std::string_view(buffer, static_cast<size_t>(n)))) return false;
    offset += n;
  }
  return true;
}

void ReplaceFile(const std::string& path, const ContentWriter& write) {
  if (IsSpecialFile(path)) {
    WriteInPlace(path, write);
    return;
  }
  TempName temp{DirectoryOf(path) + "/.tablorn-XXXXXX"};
  const int fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
  if (fd < 0) {
    temp.path.clear();
    throw FileCreateError(path);
  }
  // A fresh file gets the usual permissions, not the private ones of mkstemp.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const bool written = write(fd) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written) throw FileWriteError(path);
  if (::rename(temp.path.c_str(), path.c_str()) != 0) throw FileCreateError(path);
  temp.keep = true;
}

void ReplaceFile(const std::string& path, std::string_view text) {
  ReplaceFile(path, [text](int fd) { return WriteAll(fd, text); });
}

bool ReplaceFileByLink(const std::string& path, int fd) {
  if (IsSpecialFile(path)) return false;
  if (::fsync(fd) != 0) throw FileWriteError(path);
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  std::random_device random;
  TempName temp;
  for (int attempt = 0; attempt < 100 && temp.path.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "/.tablorn-%08x", random());
    const std::string candidate = DirectoryOf(path) + name;
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.path = candidate;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (temp.path.empty()) return false;
  if (::rename(temp.path.c_str(), path.c_str()) != 0) throw FileCreateError(path);
  temp.keep = true;
  return true;
}

}  // namespace tablorn
