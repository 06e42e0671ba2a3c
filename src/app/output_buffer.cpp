// Keeping the output in memory or spooling it, and the final write.
#include "app/output_buffer.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "app/failures.h"
#include "app/file_io.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// A nameless file in `dir`: with O_TMPFILE it can later be linked into the
// directory; otherwise it is created and unlinked at once.
int CreateSpoolFile(const std::string& dir, bool& linkable) {
  const int fd = CreateNamelessFile(dir);
  if (fd >= 0) {
    linkable = true;
    return fd;
  }
  linkable = false;
  std::string path = dir + "/.tablorn-spool-XXXXXX";
  const int tmp = ::mkostemp(path.data(), O_CLOEXEC);
  if (tmp >= 0) ::unlink(path.c_str());
  return tmp;
}

}  // namespace

TOutputBuffer::TOutputBuffer(size_t memoryLimit) : memoryLimit_(memoryLimit) {}

TOutputBuffer::~TOutputBuffer() {
  if (spool_ >= 0) ::close(spool_);
}

void TOutputBuffer::SpoolNear(const std::string& outputFile) {
  // Beside the file a link at the path leads to, where the output goes; a
  // path that leads nowhere fails at the final write, with its reason.
  std::string target;
  int error = 0;
  spoolDirectory_ = outputFile.empty() || !FinalTarget(outputFile, target, error) ? std::string() : DirectoryOf(target);
}

void TOutputBuffer::SpillOrThrow() {
  errno = 0;
  if (!Spill()) {
    const int error = errno;
    throw Error("Unable to write a temporary file in \"" +
                (spoolDirectory_.empty() ? TemporaryDirectory() : spoolDirectory_) + "\"" + SystemReason(error));
  }
}

bool TOutputBuffer::Spill() {
  if (spool_ < 0) {
    if (!spoolDirectory_.empty()) spool_ = CreateSpoolFile(spoolDirectory_, spoolLinkable_);
    if (spool_ < 0) spool_ = CreateSpoolFile(TemporaryDirectory(), spoolLinkable_);
    if (spool_ < 0) return false;
  }
  if (!WriteAll(spool_, pending_)) return false;
  spooled_ += pending_.size();
  pending_.clear();
  return true;
}

bool TOutputBuffer::WriteTo(int fd) const {
  for (off_t offset = 0; static_cast<uint64_t>(offset) < spooled_;) {
    const ssize_t n = ::sendfile(fd, spool_, &offset, spooled_ - static_cast<uint64_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return CopyRange(spool_, offset, spooled_, fd);
  }
  return WriteAll(fd, pending_);
}

void TOutputBuffer::SaveAs(const std::string& path) {
  // A spool file that lies beside the target becomes the target by a rename.
  if (spool_ >= 0 && spoolLinkable_) {
    errno = 0;
    if (!pending_.empty() && !Spill()) throw FileWriteError(path, errno);
    if (ReplaceFileByLink(path, spool_)) return;
  }
  ReplaceFile(path, [this](int fd) { return WriteTo(fd); });
}

}  // namespace tablorn
