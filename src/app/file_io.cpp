// Reading files, and replacing a file through a nameless or temporary file.
#include "app/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "app/failures.h"

namespace tablorn {
namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows

// Writes into a device or FIFO that stands at the target path.
void WriteInPlace(const std::string& path, const ContentWriter& write) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw FileCreateError(path, errno);
  errno = 0;  // a writer that fails without a failing call has no reason to tell
  const bool written = write(fd);
  const int writeError = errno;
  if (::close(fd) != 0) throw FileWriteError(path, written ? errno : writeError);
  if (!written) throw FileWriteError(path, writeError);
}

// True when something other than a regular file or a directory stands there.
bool IsSpecialFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Closes a descriptor when it goes.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Removes a temporary name unless it has been renamed into place.
struct TempName {
  std::string path;
  bool keep = false;
  ~TempName() {
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

// Holds back the signals that end a process on request while a complete
// file moves into place, so that its passing name does not stay behind.
class TerminationHeld {
 public:
  TerminationHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~TerminationHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  TerminationHeld(const TerminationHeld&) = delete;
  TerminationHeld& operator=(const TerminationHeld&) = delete;

 private:
  sigset_t previous_;
};

// The replaced file keeps its permission bits; a new one has those that
// the nameless file got from the umask.
bool TakePermissions(int fd, const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return true;
  return ::fchmod(fd, st.st_mode & 0777) == 0;
}

// Links the complete nameless file under a passing name beside the target
// and renames that over the target. False when it cannot be linked there.
bool LinkIntoPlace(const std::string& path, const std::string& target, int fd) {
  if (!TakePermissions(fd, target) || ::fsync(fd) != 0) throw FileWriteError(path, errno);
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  std::random_device random;
  const TerminationHeld held;
  TempName temp;
  for (int attempt = 0; attempt < 100 && temp.path.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "/.tablorn-%08x", random());
    const std::string candidate = DirectoryOf(target) + name;
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.path = candidate;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (temp.path.empty()) return false;
  if (::rename(temp.path.c_str(), target.c_str()) != 0) throw FileCreateError(path, errno);
  temp.keep = true;
  return true;
}

// For a file system without nameless files: a named temporary file, removed
// again unless complete.
void ReplaceThroughTempName(const std::string& path, const std::string& target, const ContentWriter& write) {
  TempName temp{DirectoryOf(target) + "/.tablorn-XXXXXX"};
  const int fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    temp.path.clear();
    throw FileCreateError(path, error);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  const mode_t mode = ::stat(target.c_str(), &st) == 0 ? st.st_mode & 0777 : 0666 & ~mask;
  errno = 0;
  const bool written = write(fd) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  if (::close(fd) != 0) throw FileWriteError(path, written ? errno : writeError);
  if (!written) throw FileWriteError(path, writeError);
  if (::rename(temp.path.c_str(), target.c_str()) != 0) throw FileCreateError(path, errno);
  temp.keep = true;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

RegularFileRead ReadRegularFile(const std::string& path, uint64_t limit, std::string& text) {
  using Status = RegularFileRead::Status;
  RegularFileRead result;
  // Looked at before it is opened (a socket cannot be, a device may act on
  // it), and again on the descriptor, for what stands there by then.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {Status::kNotRegular, 0, st.st_mode};
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) return {Status::kCannotOpen, errno};
  if (!S_ISREG(st.st_mode)) return {Status::kNotRegular, 0, st.st_mode};
  if (static_cast<uint64_t>(st.st_size) > limit) return {Status::kTooLarge, 0, 0, static_cast<uint64_t>(st.st_size)};
  text.clear();
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {Status::kCannotOpen, errno};
    if (n == 0) return result;
    if (text.size() + static_cast<size_t>(n) > limit) {
      return {Status::kTooLarge, 0, 0, text.size() + static_cast<uint64_t>(n)};
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

std::string FileTypeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISREG(mode)) return "a regular file";
  return "not a regular file";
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

bool FinalTarget(const std::string& path, std::string& target, int& error) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0) {
      // A missing final name is a new file; anything else cannot be written.
      if (errno != ENOENT) {
        error = errno;
        return false;
      }
      target = current;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<size_t>(n));
    // A relative link is read from the directory the link stands in.
    current = link.front() == '/' ? link : DirectoryOf(current) + "/" + link;
  }
  error = ELOOP;
  return false;
}

int CreateNamelessFile(const std::string& dir) { return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); }

// The final target of `path`; throws FileCreateError when there is none.
std::string WritableTarget(const std::string& path) {
  std::string target;
  int error = 0;
  if (!FinalTarget(path, target, error)) throw FileCreateError(path, error);
  return target;
}

void ReplaceFile(const std::string& path, const ContentWriter& write) {
  const std::string target = WritableTarget(path);
  if (IsSpecialFile(target)) {
    WriteInPlace(path, write);
    return;
  }
  const FileCloser file{CreateNamelessFile(DirectoryOf(target))};
  if (file.fd < 0) {
    // Only a file system without nameless files takes the named way.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw FileCreateError(path, errno);
    ReplaceThroughTempName(path, target, write);
    return;
  }
  errno = 0;
  if (!write(file.fd)) throw FileWriteError(path, errno);
  if (!LinkIntoPlace(path, target, file.fd)) ReplaceThroughTempName(path, target, write);
}

void ReplaceFile(const std::string& path, std::string_view text) {
  ReplaceFile(path, [text](int fd) { return WriteAll(fd, text); });
}

bool ReplaceFileByLink(const std::string& path, int fd) {
  const std::string target = WritableTarget(path);
  if (IsSpecialFile(target)) return false;
  return LinkIntoPlace(path, target, fd);
}

}  // namespace tablorn
