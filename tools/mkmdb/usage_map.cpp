// Building usage maps, inline or through bitmap pages, and storing their rows.
#include "mkmdb/usage_map.h"

#include <algorithm>

#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

constexpr std::size_t kInlineBitmapBytes = 64;  // as Access writes them
constexpr std::uint32_t kPagesPerMapPage = (kPageSize - 4) * 8;
constexpr std::size_t kMinMapPagePointers = 17;

}  // namespace

std::uint32_t MapStore::Add(const std::string& row) {
  if (!open_ || !page_.Fits(row.size())) {
    Flush();
    page_.ResetData(0);
    page_number_ = file_.Allocate();
    open_ = true;
  }
  int r = page_.Add(reinterpret_cast<const std::uint8_t*>(row.data()), row.size());
  return RowPointer(page_number_, r);
}

void MapStore::Flush() {
  if (!open_) return;
  file_.Write(page_number_, page_.Finish());
  open_ = false;
}

std::string EmptyUsageMap() { return std::string(5 + kInlineBitmapBytes, '\0'); }

std::string BuildUsageMap(PageFile& file, const std::vector<std::uint32_t>& pages) {
  std::string row = EmptyUsageMap();
  if (pages.empty()) return row;
  const std::uint32_t first = pages.front();
  if (pages.back() - first < kInlineBitmapBytes * 8) {
    // Type 0: start page, then one bit per page from there.
    Store32(reinterpret_cast<std::uint8_t*>(&row[1]), first);
    for (std::uint32_t p : pages) {
      const std::uint32_t bit = p - first;
      row[5 + bit / 8] = static_cast<char>(row[5 + bit / 8] | (1 << (bit % 8)));
    }
    return row;
  }
  // Type 1: pointers to bitmap pages; bitmap page k covers the pages from
  // k * kPagesPerMapPage on.
  const std::size_t slots = std::max<std::size_t>(kMinMapPagePointers, pages.back() / kPagesPerMapPage + 1);
  if (1 + 4 * slots > static_cast<std::size_t>(kMaxRowSize)) throw Error("table too large for its usage map");
  row.assign(1 + 4 * slots, '\0');
  row[0] = 0x01;
  std::size_t i = 0;
  while (i < pages.size()) {
    const std::uint32_t slot = pages[i] / kPagesPerMapPage;
    Page bitmap{};
    bitmap[0] = 0x05;
    bitmap[1] = 0x01;
    for (; i < pages.size() && pages[i] / kPagesPerMapPage == slot; ++i) {
      const std::uint32_t bit = pages[i] % kPagesPerMapPage;
      bitmap[4 + bit / 8] = static_cast<std::uint8_t>(bitmap[4 + bit / 8] | (1 << (bit % 8)));
    }
    const std::uint32_t map_page = file.Allocate();
    file.Write(map_page, bitmap);
    Store32(reinterpret_cast<std::uint8_t*>(&row[1 + 4 * slot]), map_page);
  }
  return row;
}

}  // namespace tablorn::mkmdb
