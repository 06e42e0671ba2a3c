// The file mkmdb writes, as a sequence of pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "access/bytes.h"
#include "access/format.h"

namespace tablorn::mkmdb {

inline constexpr int kPageSize = access::kJet4Layout.pageSize;
using Page = std::array<std::uint8_t, kPageSize>;

// The output file as a sequence of pages. Pages are handed out in order and
// may be written in any order; every page handed out must be written once.
class PageFile {
 public:
  explicit PageFile(const std::string& path);  // creates or truncates
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // Reserves count consecutive pages and returns the number of the first.
  std::uint32_t Allocate(std::uint32_t count = 1);
  void Write(std::uint32_t page, const Page& data);
  std::uint32_t page_count() const { return next_page_; }
  // Flushes and closes; throws tablorn::Error on a write failure.
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
  std::uint32_t next_page_ = 0;
};

// Little-endian stores into a page or row buffer.
using access::Store16;
using access::Store32;

// The same appended to a growing block (definitions, property blocks).
inline void Append16(std::string& out, std::uint32_t v) {
  std::uint8_t b[2];
  Store16(b, v);
  out.append(reinterpret_cast<const char*>(b), 2);
}

inline void Append32(std::string& out, std::uint32_t v) {
  std::uint8_t b[4];
  Store32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

}  // namespace tablorn::mkmdb
