// Allocating and writing the pages of the output file.
#include "mkmdb/page_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "ulib/error.h"

namespace tablorn::mkmdb {

// Hands out page numbers in sequence and stores each page at its number times kPageSize, so the
// order of writes is free. Allocate only moves a counter and touches no disk. Close reports a
// failing close, whereas the destructor silently closes a descriptor that is still open, as after
// an exception.
PageFile::PageFile(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw Error("cannot create \"" + path + "\": " + std::strerror(errno));
}

PageFile::~PageFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint32_t PageFile::Allocate(std::uint32_t count) {
  // Page numbers travel in 24 bits inside row pointers.
  if (next_page_ + count > 0xFFFFFF) throw Error("database too large: more than 16M pages");
  std::uint32_t first = next_page_;
  next_page_ += count;
  return first;
}

void PageFile::Write(std::uint32_t page, const Page& data) {
  const off_t offset = static_cast<off_t>(page) * kPageSize;
  std::size_t done = 0;
  while (done < data.size()) {
    // pwrite may take fewer bytes than asked, so each round continues at done.
    ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Error("cannot write \"" + path_ + "\": " + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

void PageFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  // Cleared before closing, so the destructor does not close the same descriptor again if this
  // throws.
  fd_ = -1;
  if (::close(fd) != 0) throw Error("cannot write \"" + path_ + "\": " + std::strerror(errno));
}

}  // namespace tablorn::mkmdb
