// The names of the field kinds.
#include "records/field_type.h"

namespace tablorn {

std::string_view FieldTypeName(TFieldType type) {
  switch (type) {
    case ftUnknown: break;
    case ftString: return "String";
    case ftSmallint: return "Smallint";
    case ftInteger: return "Integer";
    case ftWord: return "Word";
    case ftBoolean: return "Boolean";
    case ftFloat: return "Float";
    case ftCurrency: return "Currency";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    case ftBytes: return "Bytes";
    case ftVarBytes: return "VarBytes";
    case ftAutoInc: return "AutoInc";
    case ftBlob: return "Blob";
    case ftMemo: return "Memo";
    case ftFixedChar: return "FixedChar";
    case ftWideString: return "WideString";
    case ftLargeint: return "Largeint";
    case ftVariant: return "Variant";
    case ftGuid: return "Guid";
    case ftFixedWideChar: return "FixedWideChar";
    case ftWideMemo: return "WideMemo";
  }
  return "Unknown";
}

}  // namespace tablorn
