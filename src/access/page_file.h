// The database file as numbered pages, read with pread and decrypted as they are read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace tablorn::access::detail {

// The database file, read with pread only (never mapped, so a file that
// shrinks under the reader gives an error instead of SIGBUS). Pages of an
// encrypted Jet database are decrypted as they are read.
class PageFile {
 public:
  explicit PageFile(const std::string& path);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  const std::string& Path() const { return path_; }
  std::uint64_t Size() const { return size_; }
  // Valid once SetPageSize was called.
  std::uint32_t PageCount() const { return pageCount_; }
  int PageSize() const { return pageSize_; }

  void SetPageSize(int pageSize);
  // A non-zero key: every page but the header is RC4-encrypted with the key
  // XOR its page number.
  void SetDatabaseKey(std::uint32_t key) { key_ = key; }

  // Reads bytes from the start of the file (the header page); false when
  // the file is shorter (the rest of `out` is then zero).
  bool ReadHead(std::uint8_t* out, std::size_t size) const;
  // Reads `count` whole pages from `first`. Throws when they lie beyond the
  // end of the file or the file shrank.
  void ReadPages(std::uint32_t first, std::uint32_t count, std::uint8_t* out) const;
  // Throws when the file's size or modification time changed since it was
  // opened: its pages no longer belong together.
  void CheckUnchanged() const;

  // "\"<path>\": <what>"
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::int64_t mtimeSec_ = 0;
  std::int64_t mtimeNsec_ = 0;
  int pageSize_ = 4096;
  std::uint32_t pageCount_ = 0;
  std::uint32_t key_ = 0;
};

}  // namespace tablorn::access::detail
