#include "engine/kinds.h"

namespace tablorn::engine::detail {

Kind KindOfColumn(AccessType type) {
  switch (type) {
    case AccessType::kText: return Kind::kText;
    case AccessType::kMemo: return Kind::kMemo;
    case AccessType::kByte: return Kind::kByte;
    case AccessType::kInteger: return Kind::kInteger;
    case AccessType::kLong:
    case AccessType::kAutoNumber: return Kind::kLong;
    case AccessType::kBigInt: return Kind::kBigInt;
    case AccessType::kSingle: return Kind::kSingle;
    case AccessType::kDouble: return Kind::kDouble;
    case AccessType::kCurrency: return Kind::kCurrency;
    case AccessType::kDecimal: return Kind::kDecimal;
    case AccessType::kDateTime: return Kind::kDate;
    case AccessType::kYesNo: return Kind::kBoolean;
    case AccessType::kOle:
    case AccessType::kBinary: return Kind::kBinary;
    case AccessType::kGuid: return Kind::kGuid;
    case AccessType::kComplex: return Kind::kValue;
    case AccessType::kExtendedDate: return Kind::kText;
  }
  return Kind::kValue;
}

// The Access driver reports memo as VARCHAR of size 0; Byte as unsigned
// TINYINT; Currency as DECIMAL without the fixed-precision attribute;
// Decimal, GUID, Binary and anything it does not know as long text; it never
// reports the auto-unique attribute.
FieldDesc FieldOfColumn(const ColumnSchema& column) {
  switch (column.type) {
    case AccessType::kText: return {ftString, column.size};
    case AccessType::kMemo: return {ftString, 0};
    case AccessType::kByte: return {ftWord, 0};
    case AccessType::kInteger: return {ftSmallint, 0};
    case AccessType::kLong:
    case AccessType::kAutoNumber: return {ftInteger, 0};
    case AccessType::kBigInt: return {ftLargeint, 0};
    case AccessType::kSingle:
    case AccessType::kDouble:
    case AccessType::kCurrency: return {ftFloat, 0};
    case AccessType::kDateTime: return {column.shortDate ? ftDate : ftDateTime, 0};
    case AccessType::kYesNo: return {ftBoolean, 0};
    case AccessType::kOle: return {ftBlob, 0};
    case AccessType::kDecimal: return {ftMemo, 0, column.scale};
    case AccessType::kBinary:
    case AccessType::kGuid:
    case AccessType::kComplex:
    case AccessType::kExtendedDate: return {ftMemo, 0};
  }
  return {ftMemo, 0};
}

FieldDesc FieldOfKind(Kind kind) {
  switch (kind) {
    case Kind::kBoolean: return {ftBoolean, 0};
    case Kind::kByte: return {ftWord, 0};
    case Kind::kInteger: return {ftSmallint, 0};
    case Kind::kLong: return {ftInteger, 0};
    case Kind::kBigInt: return {ftLargeint, 0};
    case Kind::kCurrency:
    case Kind::kSingle:
    case Kind::kDouble:
    case Kind::kDecimal: return {ftFloat, 0};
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
  return Kind::kDouble;
}

Kind MergeKinds(Kind a, Kind b) {
  if (a == b || b == Kind::kNull) return a;
  if (a == Kind::kNull) return b;
  if (IsText(a) && IsText(b)) return Kind::kMemo;
  if (IsNumber(a) && IsNumber(b)) {
    if (IsWhole(a) && IsWhole(b)) return a > b ? a : b;
    return a == Kind::kCurrency && b == Kind::kCurrency ? Kind::kCurrency : Kind::kDouble;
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
