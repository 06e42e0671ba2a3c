// The usage maps of the tables mkmdb writes, kept on shared map pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkmdb/page_file.h"
#include "mkmdb/row_page.h"

namespace tablorn::mkmdb {

// Keeps the usage-map rows of all tables on shared map pages, written when
// the database is finished.
class MapStore {
 public:
  explicit MapStore(PageFile& file) : file_(file) {}
  // Stores a row and returns its row pointer.
  std::uint32_t Add(const std::string& row);
  void Flush();

 private:
  PageFile& file_;
  RowPage page_;
  std::uint32_t page_number_ = 0;
  bool open_ = false;
};

// The usage-map row that lists the given pages (ascending): a bitmap inside
// the row when the pages lie within one window of the row's bitmap,
// otherwise a list of bitmap pages (type 0x05), which this writes.
std::string BuildUsageMap(PageFile& file, const std::vector<std::uint32_t>& pages);

// An empty usage map: no pages.
std::string EmptyUsageMap();

}  // namespace tablorn::mkmdb
