// Where the rows of a data or long-value page lie, and what a row pointer names.
#pragma once

#include <cstdint>

#include "access/format.h"

namespace tablorn::access::detail {

// Where one row of a data or long-value page lies: [start, end).
struct RowSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint16_t flags = 0;  // kRowDeleted, kRowOverflowPointer
};

// The number of rows the page's header claims, capped by what its offset
// table can hold.
unsigned RowCountOf(const std::uint8_t* page, const Layout& layout);

// Bounds of row `index`; false when the page has no such row or its
// offsets do not describe a row inside the page.
bool FindRow(const std::uint8_t* page, const Layout& layout, unsigned index, RowSpan& out);

// A row pointer as stored: page in the upper 24 bits, row in the low byte.
inline std::uint32_t PointerPage(std::uint32_t pointer) { return pointer >> 8; }
inline unsigned PointerRow(std::uint32_t pointer) { return pointer & 0xFFu; }

}  // namespace tablorn::access::detail
