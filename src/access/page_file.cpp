// Reading and decrypting whole pages of the database file with pread.
#include "access/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "access/bytes.h"
#include "access/rc4.h"
#include "ulib/error.h"

namespace tablorn::access::detail {

PageFile::PageFile(const std::string& path) : path_(path) {
  // O_RDONLY only: no lock, no lock file, nothing written. O_NONBLOCK so
  // that a FIFO put in the file's place cannot hold the open; reads of a
  // regular file ignore it.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) Fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  const auto refuse = [this](const std::string& what) {
    ::close(fd_);
    fd_ = -1;
    Fail(what);
  };
  if (::fstat(fd_, &st) != 0) refuse(std::string("cannot read: ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) refuse("is a directory, not an Access database");
  if (!S_ISREG(st.st_mode)) refuse("is not a regular file");
  size_ = static_cast<std::uint64_t>(st.st_size);
  mtimeSec_ = st.st_mtim.tv_sec;
  mtimeNsec_ = st.st_mtim.tv_nsec;
}

PageFile::~PageFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PageFile::Fail(const std::string& what) const { throw Error("\"" + path_ + "\": " + what); }

void PageFile::SetPageSize(int pageSize) {
  pageSize_ = pageSize;
  const std::uint64_t pages = size_ / static_cast<std::uint64_t>(pageSize);
  // Page numbers travel in 24 bits inside row pointers.
  pageCount_ = static_cast<std::uint32_t>(pages > 0xFFFFFFu ? 0xFFFFFFu : pages);
}

bool PageFile::ReadHead(std::uint8_t* out, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) {
      std::memset(out + done, 0, size - done);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void PageFile::ReadPages(std::uint32_t first, std::uint32_t count, std::uint8_t* out) const {
  if (first >= pageCount_ || count > pageCount_ - first) {
    const std::uint32_t missing = first >= pageCount_ ? first : pageCount_;
    Fail("page " + std::to_string(missing) + " lies beyond the end of the file (" + std::to_string(pageCount_) +
         " pages): the file is truncated or damaged");
  }
  const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(pageSize_);
  const off_t offset = static_cast<off_t>(first) * pageSize_;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, out + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) Fail("the file shrank while it was read (page " + std::to_string(first) + " is gone)");
    done += static_cast<std::size_t>(n);
  }
  if (key_ == 0) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t page = first + i;
    if (page == 0) continue;
    std::uint8_t key[4];
    Store32(key, key_ ^ page);
    Rc4(key, 4, out + static_cast<std::size_t>(i) * static_cast<std::size_t>(pageSize_),
        static_cast<std::size_t>(pageSize_));
  }
}

void PageFile::CheckUnchanged() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(std::string("cannot read: ") + std::strerror(errno));
  if (static_cast<std::uint64_t>(st.st_size) != size_ || st.st_mtim.tv_sec != mtimeSec_ ||
      st.st_mtim.tv_nsec != mtimeNsec_) {
    Fail("the file changed while it was read");
  }
}

}  // namespace tablorn::access::detail
