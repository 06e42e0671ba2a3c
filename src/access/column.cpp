#include "access/column.h"

#include "ulib/text.h"

namespace tablorn::access {

std::string_view ColumnKindName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Boolean: return "Yes/No";
    case ColumnKind::Byte: return "Byte";
    case ColumnKind::Integer: return "Integer";
    case ColumnKind::Long: return "Long Integer";
    case ColumnKind::Currency: return "Currency";
    case ColumnKind::Single: return "Single";
    case ColumnKind::Double: return "Double";
    case ColumnKind::DateTime: return "Date/Time";
    case ColumnKind::Binary: return "Binary";
    case ColumnKind::Text: return "Text";
    case ColumnKind::Ole: return "OLE Object";
    case ColumnKind::Memo: return "Memo";
    case ColumnKind::Guid: return "Replication ID";
    case ColumnKind::Numeric: return "Decimal";
    case ColumnKind::BigBinary: return "Long Binary";
    case ColumnKind::Complex: return "Complex";
    case ColumnKind::BigInt: return "Large Number";
    case ColumnKind::DateTimeExtended: return "Date/Time Extended";
    case ColumnKind::Unknown: break;
  }
  return "Unknown";
}

int TableDef::ColumnIndex(std::string_view columnName) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == columnName) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (SameTextAscii(columns[i].name, columnName)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tablorn::access
