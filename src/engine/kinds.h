// What an expression computes, and the field a result column of it gets.
#pragma once

#include <cstdint>

#include "engine/translate.h"

namespace tablorn::engine::detail {

// What an expression computes, as far as the translator can tell.
enum class Kind : uint8_t {
  kNull,
  kBoolean,
  kByte,
  kInteger,
  kLong,
  kBigInt,
  kCurrency,
  kSingle,
  kDouble,
  kDecimal,
  kDate,
  kText,
  kMemo,
  kBinary,
  kGuid,
  kValue,  // unknown
};

inline bool IsText(Kind k) { return k == Kind::kText || k == Kind::kMemo || k == Kind::kGuid; }
inline bool IsWhole(Kind k) { return k >= Kind::kBoolean && k <= Kind::kBigInt; }
inline bool IsNumber(Kind k) { return k >= Kind::kBoolean && k <= Kind::kDecimal; }

// The field kind and size a result column gets.
struct FieldDesc {
  TFieldType type = ftUnknown;
  uint16_t size = 0;
  int decimalScale = -1;  // see ResultColumn
  bool currency = false;  // see ResultColumn
};

// What a table's column computes (engine/column_types.h).
Kind KindOfColumn(const ColumnSchema& column);
// As the ODBC route describes a column of this Access type.
FieldDesc FieldOfColumn(const ColumnSchema& column);
// For a computed value of this kind.
FieldDesc FieldOfKind(Kind kind);

// The kind of a value chosen from several (IIf, Switch, Choose, Nz).
Kind MergeKinds(Kind a, Kind b);
// Whether a Decimal meets only whole numbers, Currency, Decimal or Null:
// then the result is a Decimal; a Single or Double makes it a Double.
bool DecimalWins(Kind a, Kind b);
// The kind of + - * on two numbers (a date stays a date).
Kind ArithmeticKind(Kind a, Kind b);

// The letter that tells a function how to read a value: D date, B Yes/No,
// T text, N number, X unknown.
char KindLetter(Kind kind);

}  // namespace tablorn::engine::detail
