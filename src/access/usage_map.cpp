// Reading usage maps, inline or by reference, and the rows that pointers name.
#include "access/usage_map.h"

#include "access/bytes.h"
#include "access/page_rows.h"

namespace tablorn::access::detail {
namespace {

// Appends the pages whose bits are set. A page beyond the end of the file
// means the file is truncated or the map damaged; either way the table
// cannot be read whole, so it fails here (which also bounds the list by the
// file's size).
void AddBitmapPages(DatabaseState& db, const std::string& what, const std::uint8_t* bitmap, std::size_t bytes,
                    std::uint64_t firstPage, std::vector<std::uint32_t>& pages) {
  const std::uint32_t pageCount = db.file.PageCount();
  for (std::size_t i = 0; i < bytes; ++i) {
    if (bitmap[i] == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if ((bitmap[i] & (1u << bit)) == 0) continue;
      const std::uint64_t page = firstPage + i * 8 + static_cast<unsigned>(bit);
      if (page >= pageCount) {
        db.file.Fail(what + ": the usage map lists page " + std::to_string(page) + " beyond the end of the file (" +
                     std::to_string(pageCount) + " pages): the file is truncated or damaged");
      }
      pages.push_back(static_cast<std::uint32_t>(page));
    }
  }
}

}  // namespace

std::string ReadPointedRow(DatabaseState& db, std::uint32_t pointer, const std::string& what) {
  const Layout& layout = db.layout();
  const std::uint32_t page = PointerPage(pointer);
  if (page == 0 || page >= db.file.PageCount()) {
    db.file.Fail(what + ": row pointer to page " + std::to_string(page) + " lies outside the file");
  }
  std::string buffer(static_cast<std::size_t>(layout.pageSize), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(buffer.data());
  db.file.ReadPages(page, 1, p);
  RowSpan span;
  if (p[0] != static_cast<std::uint8_t>(PageType::kData) || !FindRow(p, layout, PointerRow(pointer), span)) {
    db.file.Fail(what + ": page " + std::to_string(page) + " has no row " + std::to_string(PointerRow(pointer)));
  }
  return buffer.substr(span.start, span.end - span.start);
}

std::vector<std::uint32_t> ReadUsageMap(DatabaseState& db, std::uint32_t mapPointer, const std::string& what) {
  const std::string row = ReadPointedRow(db, mapPointer, what + ", usage map");
  const auto* r = reinterpret_cast<const std::uint8_t*>(row.data());
  std::vector<std::uint32_t> pages;
  if (row.size() < 5) db.file.Fail(what + ": usage map too short");
  const std::uint32_t pageCount = db.file.PageCount();
  if (r[0] == 0x00) {
    AddBitmapPages(db, what, r + 5, row.size() - 5, Load32(r + 1), pages);
    return pages;
  }
  if (r[0] != 0x01) db.file.Fail(what + ": unknown usage map type " + std::to_string(r[0]));
  const Layout& layout = db.layout();
  const std::size_t bitmapBytes = static_cast<std::size_t>(layout.pageSize - layout.usageBitmapHeader);
  std::string mapPage(static_cast<std::size_t>(layout.pageSize), '\0');
  auto* m = reinterpret_cast<std::uint8_t*>(mapPage.data());
  for (std::size_t k = 0; 1 + 4 * k + 4 <= row.size(); ++k) {
    const std::uint32_t page = Load32(r + 1 + 4 * k);
    if (page == 0) continue;
    if (page >= pageCount) db.file.Fail(what + ": usage map page " + std::to_string(page) + " lies outside the file");
    db.file.ReadPages(page, 1, m);
    if (m[0] != static_cast<std::uint8_t>(PageType::kUsageBitmap)) {
      db.file.Fail(what + ": page " + std::to_string(page) + " is not a usage map page");
    }
    AddBitmapPages(db, what, m + layout.usageBitmapHeader, bitmapBytes, static_cast<std::uint64_t>(k) * bitmapBytes * 8,
                   pages);
  }
  return pages;
}

}  // namespace tablorn::access::detail
