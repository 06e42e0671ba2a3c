// The field kinds of a record source's columns.
#pragma once

#include <cstdint>
#include <string_view>

namespace tablorn {

// Field kinds of the record source: those the ODBC route's column
// descriptions and the engine give. The ordinals are fixed: the writers
// compare ranges of them, and the gaps are kinds no route gives.
enum TFieldType : uint8_t {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftBytes = 12,
  ftVarBytes = 13,
  ftAutoInc = 14,
  ftBlob = 15,
  ftMemo = 16,
  ftFixedChar = 23,
  ftWideString = 24,
  ftLargeint = 25,
  ftVariant = 32,
  ftGuid = 35,
  ftFixedWideChar = 38,
  ftWideMemo = 39,
};

// The kinds whose values are bytes, not text.
inline bool IsBinaryKind(TFieldType kind) { return kind == ftBlob || kind == ftBytes || kind == ftVarBytes; }

// The kind's name without its "ft" prefix ("Unknown", "String", ...).
std::string_view FieldTypeName(TFieldType type);

}  // namespace tablorn
