#include "engine/reader_cell.h"

#include <charconv>
#include <cstdlib>

#include "access/values.h"

namespace tablorn::engine::detail {
namespace {

double ParseDecimalText(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

Cell Text(std::string_view text) { return Cell{Cell::Type::kText, 0, 0, text}; }
Cell Blob(std::string_view bytes) { return Cell{Cell::Type::kBlob, 0, 0, bytes}; }
Cell Integer(int64_t value) { return Cell{Cell::Type::kInteger, value, 0, {}}; }
Cell Real(double value) { return Cell{Cell::Type::kReal, 0, value, {}}; }

// Currency's ten-thousandths as the double that reading the decimal text
// gives (exactly rounded). Both integer and divisor are exact doubles below
// 2^53, and IEEE division rounds the exact quotient once, as reading the
// text does; larger amounts go through their text (in `scratch`).
double CurrencyValue(int64_t tenThousandths, std::string& scratch) {
  constexpr int64_t kExact = int64_t{1} << 53;
  if (tenThousandths > -kExact && tenThousandths < kExact) return static_cast<double>(tenThousandths) / 10000.0;
  scratch.clear();
  access::AppendCurrencyText(scratch, tenThousandths);
  return ParseDecimalText(scratch);
}

// A Decimal as the double that reading its decimal text gives.
double DecimalValue(const access::Decimal& value, std::string& scratch) {
  scratch.clear();
  access::AppendDecimalText(scratch, value);
  return ParseDecimalText(scratch);
}

}  // namespace

bool IsKeyKind(access::ColumnKind kind) {
  using access::ColumnKind;
  return kind != ColumnKind::Binary && kind != ColumnKind::BigBinary && kind != ColumnKind::Ole &&
         kind != ColumnKind::Unknown;
}

Cell ReadCell(access::RowCursor& rows, const access::Column& column, int index, std::string& scratch) {
  using access::ColumnKind;
  if (rows.IsNull(index)) return Cell{};
  switch (column.kind) {
    case ColumnKind::Boolean: return Integer(rows.AsBool(index) ? -1 : 0);
    case ColumnKind::Byte:
    case ColumnKind::Integer:
    case ColumnKind::Long:
    case ColumnKind::BigInt: return Integer(rows.AsInt64(index));
    case ColumnKind::Currency: return Real(CurrencyValue(rows.AsInt64(index), scratch));
    case ColumnKind::Single:
    case ColumnKind::Double:
    case ColumnKind::DateTime: return Real(rows.AsDouble(index));
    case ColumnKind::Numeric: return Real(DecimalValue(rows.AsDecimal(index), scratch));
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::Complex: return Text(rows.AsText(index));
    case ColumnKind::Guid: {
      const std::string_view bytes = rows.AsBytes(index);
      scratch.clear();
      if (bytes.size() < 16) return Blob(bytes);
      access::AppendGuidText(scratch, reinterpret_cast<const uint8_t*>(bytes.data()));
      return Text(scratch);
    }
    case ColumnKind::DateTimeExtended:
      scratch.clear();
      access::AppendExtendedDateTimeText(scratch, rows.AsExtendedDateTime(index));
      return Text(scratch);
    case ColumnKind::Binary:
    case ColumnKind::BigBinary:
    case ColumnKind::Ole:
    case ColumnKind::Unknown: return Blob(rows.AsBytes(index));
  }
  return Cell{};
}

}  // namespace tablorn::engine::detail
