// Finding a row's bounds in a page's offset table.
#include "access/page_rows.h"

#include "access/bytes.h"

namespace tablorn::access::detail {

unsigned RowCountOf(const std::uint8_t* page, const Layout& layout) {
  const unsigned count = Load16(page + layout.rowCountOffset);
  const unsigned room = static_cast<unsigned>(layout.pageSize - layout.rowCountOffset - 2) / 2;
  return count < room ? count : room;
}

bool FindRow(const std::uint8_t* page, const Layout& layout, unsigned index, RowSpan& out) {
  const unsigned count = RowCountOf(page, layout);
  if (index >= count) return false;
  const std::uint8_t* table = page + layout.rowCountOffset + 2;
  const std::uint16_t raw = Load16(table + 2 * index);
  const std::uint32_t start = raw & kRowOffsetMask;
  const std::uint32_t end =
      index == 0 ? static_cast<std::uint32_t>(layout.pageSize) : (Load16(table + 2 * (index - 1)) & kRowOffsetMask);
  const std::uint32_t tableEnd = static_cast<std::uint32_t>(layout.rowCountOffset + 2 + 2 * count);
  if (start < tableEnd || end > static_cast<std::uint32_t>(layout.pageSize) || start > end) return false;
  out.start = start;
  out.end = end;
  out.flags = raw & (kRowDeleted | kRowOverflowPointer);
  return true;
}

}  // namespace tablorn::access::detail
