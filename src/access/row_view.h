// One stored row split into column count, fixed part, variable values and null mask.
#pragma once

#include <cstdint>
#include <vector>

#include "access/column.h"
#include "access/format.h"

namespace tablorn::access::detail {

// One stored row split into its parts: column count, fixed part, variable
// values and null mask.
struct RowView {
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  unsigned columnCount = 0;
  const std::uint8_t* nullMask = nullptr;
  std::uint32_t fixedStart = 0;
  std::uint32_t fixedEnd = 0;
  unsigned varCount = 0;
  std::vector<std::uint16_t> varOffsets;  // varCount + 1 entries, the last is the end of the data
};

// Splits a row; false when its structure does not fit inside its bytes.
// hasVarColumns: the table has variable-length columns (otherwise rows
// carry no offset table).
bool ParseRow(const Layout& layout, bool hasVarColumns, const std::uint8_t* data, std::uint32_t size, RowView& view);

enum class Presence { Null, Present, Damaged };

// Where a column's stored bytes are in the row. A column added after the
// row was written is NULL in it.
Presence ColumnBytes(const RowView& view, const ColumnStorage& column, const std::uint8_t*& bytes, std::uint32_t& size);

// The null-mask bit: for a Yes/No column its value.
inline bool MaskBit(const RowView& view, unsigned number) {
  return number < view.columnCount && (view.nullMask[number / 8] & (1u << (number % 8))) != 0;
}

}  // namespace tablorn::access::detail
