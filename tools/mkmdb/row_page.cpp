// Adding rows to a page and finishing it.
#include "mkmdb/row_page.h"

#include <cstring>

namespace tablorn::mkmdb {

// Fills a page from both ends: row offsets grow upward behind the header while row bytes grow down
// from the page's end, with row_start_ marking the lowest row. A page starts with one of the
// public resets; Fits must then approve each row, because Add checks nothing, and Finish stores
// the counts.
void RowPage::Reset() {
  page_.fill(0);
  page_[0] = 0x01;
  page_[1] = 0x01;
  rows_ = 0;
  row_start_ = kPageSize;
}

void RowPage::ResetData(std::uint32_t owner) {
  Reset();
  Store32(&page_[4], owner);
}

void RowPage::ResetLongValue() {
  Reset();
  // The tag occupies the four bytes where a data page keeps its owner.
  std::memcpy(&page_[4], "LVAL", 4);
}

bool RowPage::Fits(std::size_t length) const {
  if (rows_ >= kMaxRowsPerPage) return false;
  // Counts the new row's own 2-byte offset too.
  const std::size_t table_end = kRowTableOffset + 2 * static_cast<std::size_t>(rows_ + 1);
  return table_end + length <= static_cast<std::size_t>(row_start_);
}

int RowPage::Add(const std::uint8_t* data, std::size_t length) {
  row_start_ -= static_cast<int>(length);
  if (length) std::memcpy(&page_[static_cast<std::size_t>(row_start_)], data, length);
  Store16(&page_[static_cast<std::size_t>(kRowTableOffset + 2 * rows_)], static_cast<std::uint32_t>(row_start_));
  return rows_++;
}

const Page& RowPage::Finish() {
  Store16(&page_[kRowCountOffset], static_cast<std::uint32_t>(rows_));
  const int free_space = row_start_ - (kRowTableOffset + 2 * rows_);
  Store16(&page_[2], static_cast<std::uint32_t>(free_space));
  return page_;
}

}  // namespace tablorn::mkmdb
