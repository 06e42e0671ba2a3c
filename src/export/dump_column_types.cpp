// The MySQL column types that hold every value of an Access column exactly.
#include "export/dump_column_types.h"

#include <algorithm>

namespace tablorn {
namespace {

constexpr int kBytesPerCharacter = 4;  // utf8mb4

MySqlColumnType Whole(const char* name, int bytes) {
  MySqlColumnType t{name, DumpValueKind::kInteger, false, false, bytes, bytes, true};
  return t;
}

MySqlColumnType Fixed(std::string name, DumpValueKind value, int bytes) {
  return {std::move(name), value, false, false, bytes, bytes, false};
}

MySqlColumnType LongText() { return {"LONGTEXT", DumpValueKind::kText, true, true, 0, 12, false}; }
MySqlColumnType LongBlob() { return {"LONGBLOB", DumpValueKind::kBytes, false, true, 0, 12, false}; }

}  // namespace

MySqlColumnType MySqlTypeOf(const access::Column& column, bool fractionalSeconds, bool asBlob) {
  using access::ColumnKind;
  switch (column.kind) {
    case ColumnKind::Boolean: return {"BOOLEAN", DumpValueKind::kBoolean, false, false, 1, 1, false};
    case ColumnKind::Byte: return Whole("TINYINT UNSIGNED", 1);
    case ColumnKind::Integer: return Whole("SMALLINT", 2);
    case ColumnKind::Long: return Whole("INT", 4);
    case ColumnKind::BigInt: return Whole("BIGINT", 8);
    case ColumnKind::Currency: return Fixed("DECIMAL(19,4)", DumpValueKind::kCurrency, 9);
    case ColumnKind::Single: return Fixed("FLOAT", DumpValueKind::kSingle, 4);
    case ColumnKind::Double: return Fixed("DOUBLE", DumpValueKind::kDouble, 8);
    case ColumnKind::DateTime:
      return Fixed(fractionalSeconds ? "DATETIME(3)" : "DATETIME", DumpValueKind::kDateTime, 8);
    case ColumnKind::Numeric: {
      // A calculated Decimal declares no scale: its stored values have up
      // to 28 digits on either side of the point.
      if (column.calculated) return Fixed("DECIMAL(56,28)", DumpValueKind::kDecimal, 25);
      // Access declares 1 to 28 digits; a damaged definition still gets a type MySQL takes.
      const int precision = std::clamp<int>(column.precision, 1, 38);
      const int scale = std::min<int>(column.scale, precision);
      return Fixed("DECIMAL(" + std::to_string(precision) + "," + std::to_string(scale) + ")", DumpValueKind::kDecimal,
                   17);
    }
    case ColumnKind::Guid:
      // The reader's text, braces included: {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
      return {"CHAR(38)", DumpValueKind::kText, true, false, 38 * kBytesPerCharacter, 38 * kBytesPerCharacter, false};
    case ColumnKind::Text: {
      if (column.size == 0 || asBlob) {
        if (column.size > 0 && column.size <= 16383) return {"TEXT", DumpValueKind::kText, true, true, 0, 12, false};
        return LongText();
      }
      const int bytes = column.size * kBytesPerCharacter;
      return {
          "VARCHAR(" + std::to_string(column.size) + ")", DumpValueKind::kText, true, false, bytes, bytes + 2, false};
    }
    case ColumnKind::DateTimeExtended:
      // Seven digits of fractions do not fit DATETIME(6): the reader's text, whole.
      return {"VARCHAR(42)",           DumpValueKind::kText,        true, false,
              42 * kBytesPerCharacter, 42 * kBytesPerCharacter + 1, false};
    case ColumnKind::Binary:
      if (column.size > 0 && column.size <= 255)
        return {"VARBINARY(" + std::to_string(column.size) + ")",
                DumpValueKind::kBytes,
                false,
                false,
                column.size,
                column.size + 1,
                false};
      return LongBlob();
    case ColumnKind::Memo:     // hyperlinks included: their text as stored
    case ColumnKind::Complex:  // attachments and multi-value lists: the reader's text form
      return LongText();
    case ColumnKind::Ole:
    case ColumnKind::BigBinary:
    case ColumnKind::Unknown: return LongBlob();
  }
  return LongBlob();
}

}  // namespace tablorn
