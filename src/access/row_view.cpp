// Splitting a stored row into its parts, Jet 3 and Jet 4 offset tables alike.
#include "access/row_view.h"

#include "access/bytes.h"

namespace tablorn::access::detail {
namespace {

// Jet 4: 2-byte offsets in reverse order before the variable count.
bool ParseJet4Offsets(const std::uint8_t* d, std::uint32_t size, std::uint32_t maskSize, RowView& v) {
  if (size < 2 + maskSize + 2) return false;
  v.varCount = Load16(d + size - maskSize - 2);
  const std::uint64_t trailer = maskSize + 2 + 2 * (static_cast<std::uint64_t>(v.varCount) + 1);
  if (trailer + 2 > size) return false;
  v.varOffsets.resize(v.varCount + 1);
  for (unsigned i = 0; i <= v.varCount; ++i) v.varOffsets[i] = Load16(d + size - maskSize - 4 - 2 * i);
  v.fixedEnd = static_cast<std::uint32_t>(size - trailer);
  return true;
}

// Jet 3: 1-byte offsets; a jump table adds 256 for each offset from the
// column it names on. Its length follows from the row's size, so it may
// end with an unused entry.
bool ParseJet3Offsets(const std::uint8_t* d, std::uint32_t size, std::uint32_t maskSize, RowView& v) {
  if (size < 1 + maskSize + 1) return false;
  const std::int64_t varLenAt = static_cast<std::int64_t>(size) - maskSize - 1;
  v.varCount = d[varLenAt];
  std::int64_t jumps = (static_cast<std::int64_t>(size) - 1) / 256;
  const std::int64_t pointer = varLenAt - jumps - 1;
  if (pointer - static_cast<std::int64_t>(v.varCount) < 1) return false;
  if ((pointer - v.varCount) / 256 < jumps) --jumps;
  v.varOffsets.resize(v.varCount + 1);
  std::int64_t used = 0;
  for (unsigned i = 0; i <= v.varCount; ++i) {
    while (used < jumps && d[varLenAt - used - 1] == i) ++used;
    const std::int64_t offset = d[pointer - i] + used * 256;
    if (offset > 0xFFFF) return false;
    v.varOffsets[i] = static_cast<std::uint16_t>(offset);
  }
  v.fixedEnd = static_cast<std::uint32_t>(pointer - v.varCount);
  return true;
}

}  // namespace

bool ParseRow(const Layout& layout, bool hasVarColumns, const std::uint8_t* data, std::uint32_t size, RowView& v) {
  const auto width = static_cast<std::uint32_t>(layout.rowCountWidth);
  if (size < width) return false;
  v.data = data;
  v.size = size;
  v.columnCount = width == 1 ? data[0] : Load16(data);
  const std::uint32_t maskSize = (v.columnCount + 7) / 8;
  if (size < width + maskSize) return false;
  v.nullMask = data + size - maskSize;
  v.fixedStart = width;
  if (!hasVarColumns) {
    v.varCount = 0;
    v.varOffsets.assign(1, static_cast<std::uint16_t>(size - maskSize));
    v.fixedEnd = size - maskSize;
    return true;
  }
  const bool ok = width == 1 ? ParseJet3Offsets(data, size, maskSize, v) : ParseJet4Offsets(data, size, maskSize, v);
  if (!ok) return false;
  // Offsets ascend from the end of the fixed part to the end of the data.
  std::uint32_t previous = width;
  for (std::uint16_t offset : v.varOffsets) {
    if (offset < previous || offset > v.fixedEnd) return false;
    previous = offset;
  }
  v.fixedEnd = v.varOffsets.front();
  return true;
}

Presence ColumnBytes(const RowView& v, const ColumnStorage& c, const std::uint8_t*& bytes, std::uint32_t& size) {
  if (!MaskBit(v, c.number)) return Presence::Null;
  if (c.fixed) {
    const std::uint32_t start = v.fixedStart + c.fixedOffset;
    if (static_cast<std::uint64_t>(start) + c.length > v.fixedEnd) return Presence::Damaged;
    bytes = v.data + start;
    size = c.length;
    return Presence::Present;
  }
  if (c.varIndex >= v.varCount) return Presence::Null;
  bytes = v.data + v.varOffsets[c.varIndex];
  size = static_cast<std::uint32_t>(v.varOffsets[c.varIndex + 1] - v.varOffsets[c.varIndex]);
  return Presence::Present;
}

}  // namespace tablorn::access::detail
