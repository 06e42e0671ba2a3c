#include "app/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/failures.h"

namespace tablorn {
namespace {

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

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes into a device or FIFO that stands at the target path.
void WriteInPlace(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw FileCreateError(path);
  const bool written = WriteAll(fd, text);
  if (::close(fd) != 0 || !written) throw FileWriteError(path);
}

// Removes the temporary file unless it has been renamed into place.
struct TempFile {
  std::string path;
  bool keep = false;
  ~TempFile() {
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

void ReplaceFile(const std::string& path, std::string_view text) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    WriteInPlace(path, text);
    return;
  }

  TempFile temp{DirectoryOf(path) + "/.tablorn-XXXXXX"};
  const int fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
  if (fd < 0) {
    temp.path.clear();
    throw FileCreateError(path);
  }
  // A fresh file gets the usual permissions, not the private ones of mkstemp.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const bool written = WriteAll(fd, text) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written) throw FileWriteError(path);
  if (::rename(temp.path.c_str(), path.c_str()) != 0) throw FileCreateError(path);
  temp.keep = true;
}

}  // namespace tablorn
