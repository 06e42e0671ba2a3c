#include <charconv>

#include "access/row_cursor.h"

namespace tablorn::access {
namespace {

void AppendHex(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
}

template <typename T>
void AppendNumber(std::string& out, T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

}  // namespace

void AppendCanonicalText(RowCursor& rows, int column, std::string& out) {
  if (rows.IsNull(column)) return;
  const Column& c = rows.Table().columns[static_cast<std::size_t>(column)];
  switch (c.kind) {
    case ColumnKind::Boolean: out.push_back(rows.AsBool(column) ? '1' : '0'); return;
    case ColumnKind::Byte: case ColumnKind::Integer: case ColumnKind::Long: case ColumnKind::BigInt:
      AppendNumber(out, rows.AsInt64(column));
      return;
    case ColumnKind::Currency: AppendCurrencyText(out, rows.AsInt64(column)); return;
    case ColumnKind::Single: AppendNumber(out, rows.AsSingle(column)); return;
    case ColumnKind::Double: AppendNumber(out, rows.AsDouble(column)); return;
    case ColumnKind::DateTime: {
      const double days = rows.AsDouble(column);
      if (!AppendDateTimeText(out, days)) AppendNumber(out, days);
      return;
    }
    case ColumnKind::Numeric: AppendDecimalText(out, rows.AsDecimal(column)); return;
    case ColumnKind::DateTimeExtended: AppendExtendedDateTimeText(out, rows.AsExtendedDateTime(column)); return;
    case ColumnKind::Text: case ColumnKind::Memo: case ColumnKind::Complex: out += rows.AsText(column); return;
    case ColumnKind::Guid: {
      const std::string_view bytes = rows.AsBytes(column);
      if (bytes.size() >= 16) {
        AppendGuidText(out, reinterpret_cast<const std::uint8_t*>(bytes.data()));
      } else {
        AppendHex(out, bytes);
      }
      return;
    }
    case ColumnKind::Binary: case ColumnKind::BigBinary: case ColumnKind::Ole: case ColumnKind::Unknown:
      AppendHex(out, rows.AsBytes(column));
      return;
  }
}

}  // namespace tablorn::access
