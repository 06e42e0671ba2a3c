// One data, long-value or map page being filled with rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mkmdb/page_file.h"

namespace tablorn::mkmdb {

// Page header of a data page: type, 1, free space, owner, stamp, row count,
// then the row offsets; the rows themselves fill the page from its end.
inline constexpr int kRowCountOffset = access::kJet4Layout.rowCountOffset;
inline constexpr int kRowTableOffset = kRowCountOffset + 2;
// The longest row an empty page takes (the page minus header and one offset).
inline constexpr int kMaxRowSize = kPageSize - kRowTableOffset - 2;
// A row pointer keeps the row number in one byte.
inline constexpr int kMaxRowsPerPage = 255;

// Builds one data page (rows of a table), long-value page or map page.
class RowPage {
 public:
  // owner: the table definition page, or 0 for a page of usage maps.
  void ResetData(std::uint32_t owner);
  void ResetLongValue();

  bool Fits(std::size_t length) const;
  // Appends a row and returns its number on the page; the row must fit.
  int Add(const std::uint8_t* data, std::size_t length);
  int rows() const { return rows_; }
  // The finished page with its free-space count.
  const Page& Finish();

 private:
  void Reset();

  Page page_{};
  int rows_ = 0;
  int row_start_ = kPageSize;  // start of the lowest row so far
};

// A row's address: page number in the upper 24 bits, row in the low byte.
inline std::uint32_t RowPointer(std::uint32_t page, int row) { return (page << 8) | static_cast<std::uint32_t>(row); }

}  // namespace tablorn::mkmdb
