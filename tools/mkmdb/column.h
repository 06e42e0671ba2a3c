// The columns of a table that mkmdb writes, and the Access types they can have.
#pragma once

#include <string>
#include <string_view>

#include "access/column_types.h"

namespace tablorn::mkmdb {

// The Access column types the writer can store.
enum class ColumnType {
  kText,  // Text(n), n = 1..255 characters
  kMemo,
  kByte,
  kInteger,  // 16 bits
  kLong,     // Long Integer, 32 bits
  kSingle,
  kDouble,
  kCurrency,
  kDateTime,
  kYesNo,
  kOle,      // OLE Object (long binary)
  kGuid,     // Replication ID
  kDecimal,  // Decimal(p,s)
  kBigInt,   // Large Number (64 bits; makes the file an ACE 16 database)
};

struct Column {
  std::string name;  // UTF-8
  ColumnType type = ColumnType::kText;
  int size = 0;       // Text: characters
  int precision = 0;  // Decimal
  int scale = 0;      // Decimal
  // Set by "#column" lines: the AutoNumber flag (Long only) and the
  // properties Required, DefaultValue and ValidationRule.
  bool autoNumber = false;
  bool required = false;
  std::string defaultValue;
  std::string validationRule;
};

// Parses a type as written in a description header: "Text(50)", "Memo",
// "Long", "Long Integer", "Decimal(10,2)", ... (case-insensitive).
// Throws tablorn::Error on an unknown or malformed type.
Column ParseColumnType(std::string_view type_text);

// Parses "Name:Type"; the name ends at the last colon.
Column ParseColumnSpec(std::string_view spec);

// The canonical spelling of a column's type, e.g. "Text(50)".
std::string TypeName(const Column& column);

// The reader's kind of a type (its type code in the file).
access::ColumnKind AccessKind(ColumnType type);

// Bytes the column takes in the fixed part of a row; 0 for variable-length
// columns and for Yes/No, which lives in the null mask.
int FixedSize(ColumnType type);
bool IsFixed(ColumnType type);

}  // namespace tablorn::mkmdb
