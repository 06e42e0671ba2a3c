#include "records/field_type.h"

#include <array>

namespace tablorn {

std::string_view FieldTypeName(TFieldType type) {
  static constexpr std::array<std::string_view, 40> kNames{
      "Unknown",   "String",     "Smallint",  "Integer",  "Word",         "Boolean",   "Float",
      "Currency",  "BCD",        "Date",      "Time",     "DateTime",     "Bytes",     "VarBytes",
      "AutoInc",   "Blob",       "Memo",      "Graphic",  "FmtMemo",      "ParadoxOle", "DBaseOle",
      "TypedBinary", "Cursor",   "FixedChar", "WideString", "Largeint",   "ADT",       "Array",
      "Reference", "DataSet",    "OraBlob",   "OraClob",  "Variant",      "Interface", "IDispatch",
      "Guid",      "TimeStamp",  "FMTBcd",    "FixedWideChar", "WideMemo"};
  return type < kNames.size() ? kNames[type] : std::string_view("Unknown");
}

}  // namespace tablorn
