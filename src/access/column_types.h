// Access's column types: the one table that the reader, the engine and the records read them from.
#pragma once

#include <cstdint>
#include <string_view>

// One row per Access column type; adding a type is adding a row here (plus
// a new value form and its reading when no form below fits). Columns:
//   enumerator, type code in the file, Access's name, value form (how a value
//   is read, ValueForm below), natural size in bytes (0: the declared length),
//   field kind (the TFieldType of records/field_type.h that the ODBC driver
//   gives such a column), expression kind (engine/kinds.h: what the engine's
//   translator takes such a column to compute).
// The last two columns are names of the layers above: only they expand them
// (engine/column_types.h).
// clang-format off
#define TABLORN_ACCESS_COLUMN_TYPES(ROW)                                                      \
  ROW(Boolean,          0x01, "Yes/No",             kYesNo,            0, ftBoolean,  kBoolean)  \
  ROW(Byte,             0x02, "Byte",               kWhole,            1, ftWord,     kByte)     \
  ROW(Integer,          0x03, "Integer",            kWhole,            2, ftSmallint, kInteger)  \
  ROW(Long,             0x04, "Long Integer",       kWhole,            4, ftInteger,  kLong)     \
  ROW(Currency,         0x05, "Currency",           kCurrency,         8, ftFloat,    kCurrency) \
  ROW(Single,           0x06, "Single",             kSingle,           4, ftFloat,    kSingle)   \
  ROW(Double,           0x07, "Double",             kDouble,           8, ftFloat,    kDouble)   \
  ROW(DateTime,         0x08, "Date/Time",          kDateTime,         8, ftDateTime, kDate)     \
  ROW(Binary,           0x09, "Binary",             kBytes,            0, ftMemo,     kBinary)   \
  ROW(Text,             0x0A, "Text",               kText,             0, ftString,   kText)     \
  ROW(Ole,              0x0B, "OLE Object",         kBytes,            0, ftBlob,     kBinary)   \
  ROW(Memo,             0x0C, "Memo",               kText,             0, ftString,   kMemo)     \
  ROW(Guid,             0x0F, "Replication ID",     kGuid,            16, ftMemo,     kGuid)     \
  ROW(Numeric,          0x10, "Decimal",            kDecimal,         17, ftMemo,     kDecimal)  \
  ROW(BigBinary,        0x11, "Long Binary",        kBytes,            0, ftMemo,     kBinary)   \
  ROW(Complex,          0x12, "Complex",            kText,             4, ftMemo,     kValue)    \
  ROW(BigInt,           0x13, "Large Number",       kWhole,            8, ftLargeint, kBigInt)   \
  ROW(DateTimeExtended, 0x14, "Date/Time Extended", kExtendedDateTime, 42, ftMemo,    kText)     \
  ROW(Unknown,          0xFF, "Unknown",            kBytes,            0, ftMemo,     kBinary)
// clang-format on

namespace tablorn::access {

// Access's column types; the values are the type codes in the file.
// Unknown stands for any other code; its values read as bytes.
enum class ColumnKind : std::uint8_t {
#define TABLORN_KIND(kind, code, ...) kind = code,
  TABLORN_ACCESS_COLUMN_TYPES(TABLORN_KIND)
#undef TABLORN_KIND
};

// How a column's values are stored and read. It also fixes how the engine
// holds them: whole numbers and Yes/No as integers, the other numbers and
// dates as reals, texts (GUIDs and extended dates written out) as text,
// bytes as blobs.
enum class ValueForm : std::uint8_t {
  kYesNo,     // the null-mask bit
  kWhole,     // a signed integer of the natural size
  kCurrency,  // a 64-bit count of ten-thousandths
  kSingle,
  kDouble,
  kDateTime,          // days since 1899-12-30 as a double
  kDecimal,           // sign, and a 96-bit integer with a scale
  kExtendedDateTime,  // ASCII digits of date, time and offset
  kText,              // text; a complex column's values as one text
  kGuid,              // 16 bytes, written as text in braces
  kBytes,             // bytes as stored
};

// The kind of a type code; Unknown for a code that is no known type.
constexpr ColumnKind KindOfCode(std::uint8_t code) {
  switch (code) {
#define TABLORN_CODE(kind, code, ...) \
  case code: return ColumnKind::kind;
    TABLORN_ACCESS_COLUMN_TYPES(TABLORN_CODE)
#undef TABLORN_CODE
    default: return ColumnKind::Unknown;
  }
}

// Access's name of a kind: "Yes/No", "Long Integer", "Date/Time Extended" ...
constexpr std::string_view ColumnKindName(ColumnKind kind) {
  switch (kind) {
#define TABLORN_NAME(kind, code, name, ...) \
  case ColumnKind::kind: return name;
    TABLORN_ACCESS_COLUMN_TYPES(TABLORN_NAME)
#undef TABLORN_NAME
  }
  return "Unknown";
}

constexpr ValueForm ValueFormOf(ColumnKind kind) {
  switch (kind) {
#define TABLORN_FORM(kind, code, name, form, ...) \
  case ColumnKind::kind: return ValueForm::form;
    TABLORN_ACCESS_COLUMN_TYPES(TABLORN_FORM)
#undef TABLORN_FORM
  }
  return ValueForm::kBytes;
}

// The bytes of a value of this kind, or `declared` for kinds whose size
// the column declares. Calculated columns declare the size of a wrapper.
constexpr std::uint16_t NaturalSize(ColumnKind kind, std::uint16_t declared) {
  switch (kind) {
#define TABLORN_SIZE(kind, code, name, form, natural, ...) \
  case ColumnKind::kind: return (natural) != 0 ? std::uint16_t{natural} : declared;
    TABLORN_ACCESS_COLUMN_TYPES(TABLORN_SIZE)
#undef TABLORN_SIZE
  }
  return declared;
}

}  // namespace tablorn::access
