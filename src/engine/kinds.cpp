// The kinds of columns and computed values, and how they combine.
#include "engine/kinds.h"

#include "engine/column_types.h"

namespace tablorn::engine::detail {

namespace {

// A calculated Decimal is read as a Double (see ColumnSchema::calculated).
ColumnType TypeOf(const ColumnSchema& column) {
  if (column.kind == access::ColumnKind::Numeric && column.calculated) return ColumnTypeOf(access::ColumnKind::Double);
  return ColumnTypeOf(column.kind);
}

}  // namespace

bool DecimalWins(Kind a, Kind b) {
  const auto exact = [](Kind k) {
    return IsWhole(k) || k == Kind::kCurrency || k == Kind::kDecimal || k == Kind::kNull;
  };
  return (a == Kind::kDecimal || b == Kind::kDecimal) && exact(a) && exact(b);
}

Kind KindOfColumn(const ColumnSchema& column) { return TypeOf(column).kind; }

// The Access driver reports memo as VARCHAR of size 0; Byte as unsigned
// TINYINT; Currency as DECIMAL without the fixed-precision attribute;
// Decimal, GUID, Binary and anything it does not know as long text; it never
// reports the auto-unique attribute. A Decimal passed through keeps its scale.
FieldDesc FieldOfColumn(const ColumnSchema& column) {
  const ColumnType type = TypeOf(column);
  FieldDesc field{type.field, column.size};
  if (field.type == ftDateTime && column.shortDate) field.type = ftDate;
  if (type.kind == Kind::kDecimal) field.decimalScale = column.scale;
  field.currency = type.kind == Kind::kCurrency;
  return field;
}

FieldDesc FieldOfKind(Kind kind) {
  switch (kind) {
    case Kind::kBoolean: return {ftBoolean, 0};
    case Kind::kByte: return {ftWord, 0};
    case Kind::kInteger: return {ftSmallint, 0};
    case Kind::kLong: return {ftInteger, 0};
    case Kind::kBigInt: return {ftLargeint, 0};
    case Kind::kCurrency: return {ftFloat, 0, -1, true};
    case Kind::kSingle:
    case Kind::kDouble: return {ftFloat, 0};
    case Kind::kDecimal: return {ftMemo, 0};  // its digits, as a Decimal column's
    case Kind::kDate: return {ftDateTime, 0};
    case Kind::kBinary: return {ftBlob, 0};
    case Kind::kGuid: return {ftMemo, 0};
    default: return {ftString, 0};
  }
}

Kind ArithmeticKind(Kind a, Kind b) {
  if (a == Kind::kNull || b == Kind::kNull) return a == Kind::kNull ? b : a;
  if (a == Kind::kDate || b == Kind::kDate) return Kind::kDate;
  if (IsWhole(a) && IsWhole(b)) return Kind::kBigInt;
  if (a == Kind::kCurrency && (b == Kind::kCurrency || IsWhole(b))) return Kind::kCurrency;
  if (b == Kind::kCurrency && IsWhole(a)) return Kind::kCurrency;
  return DecimalWins(a, b) ? Kind::kDecimal : Kind::kDouble;
}

Kind MergeKinds(Kind a, Kind b) {
  if (a == b || b == Kind::kNull) return a;
  if (a == Kind::kNull) return b;
  if (IsText(a) && IsText(b)) return Kind::kMemo;
  if (IsNumber(a) && IsNumber(b)) {
    if (IsWhole(a) && IsWhole(b)) return a > b ? a : b;
    if (a == Kind::kCurrency && b == Kind::kCurrency) return Kind::kCurrency;
    return DecimalWins(a, b) ? Kind::kDecimal : Kind::kDouble;
  }
  if ((a == Kind::kDate && IsNumber(b)) || (b == Kind::kDate && IsNumber(a))) return Kind::kDate;
  return Kind::kMemo;
}

char KindLetter(Kind kind) {
  if (kind == Kind::kDate) return 'D';
  if (kind == Kind::kBoolean) return 'B';
  if (IsText(kind)) return 'T';
  if (IsNumber(kind)) return 'N';
  return 'X';
}

}  // namespace tablorn::engine::detail
