// Decimal and Date/Time Extended values of the row cursor.
#include "access/bytes.h"
#include "access/cursor_state.h"
#include "access/row_cursor.h"

namespace tablorn::access {
namespace {

// A calculated Decimal: length, scale, sign, then the magnitude as a
// 4-byte word (when its size is not a multiple of 8) and 8-byte words,
// each little-endian, the most significant first.
bool ReadCalculatedDecimal(const std::uint8_t* p, std::uint32_t n, Decimal& d) {
  if (n < 4) return false;
  const std::uint32_t total = Load16(p);
  std::uint32_t bytes = (total > 0 ? total : n - 2) - 2;
  bytes = std::min<std::uint32_t>(bytes / 4 * 4, 16);
  if (4 + bytes > n) return false;
  d.scale = p[2];
  d.negative = p[3] != 0;
  d.magnitude = 0;
  std::uint32_t pos = 4;
  if (bytes % 8 != 0) {
    d.magnitude = Load32(p + pos);
    pos += 4;
  }
  for (; pos < 4 + bytes; pos += 8) d.magnitude = (d.magnitude << 64) | Load64(p + pos);
  return true;
}

bool ParseDigits(const std::uint8_t* p, int count, std::int64_t& out) {
  out = 0;
  for (int i = 0; i < count; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    out = out * 10 + (p[i] - '0');
  }
  return true;
}

}  // namespace

Decimal RowCursor::AsDecimal(int column) const {
  const Column& c = state_->Check(column, {ColumnKind::Numeric});
  Decimal d;
  d.scale = c.scale;
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return d;
  if (c.calculated) {
    if (!ReadCalculatedDecimal(p, n, d)) state_->Fail(column, "damaged calculated Decimal value");
    return d;
  }
  if (n < 17) state_->Fail(column, "value shorter than its type");
  d.negative = (p[0] & 0x80) != 0;
  // Four 32-bit little-endian words, the most significant first.
  for (int word = 0; word < 4; ++word) d.magnitude = (d.magnitude << 32) | Load32(p + 1 + 4 * word);
  return d;
}

ExtendedDateTime RowCursor::AsExtendedDateTime(int column) const {
  state_->Check(column, {ColumnKind::DateTimeExtended});
  ExtendedDateTime v;
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return v;
  // 19 digits of days since 0001-01-01, ':', 12 digits of seconds, 7 of
  // 100-nanosecond units.
  std::int64_t ticks = 0;
  if (n < 39 || p[19] != ':' || !ParseDigits(p, 19, v.days) || !ParseDigits(p + 20, 12, v.seconds) ||
      !ParseDigits(p + 32, 7, ticks) || v.days > 3652058 || v.seconds >= 86400) {
    state_->Fail(column, "damaged Date/Time Extended value");
  }
  v.ticks = static_cast<std::uint32_t>(ticks);
  return v;
}

}  // namespace tablorn::access
