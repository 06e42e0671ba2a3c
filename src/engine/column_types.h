// The engine's reading of the Access column type table: field kind, expression kind and SQLite storage.
#pragma once

#include <cstdint>

#include "access/column_types.h"
#include "engine/kinds.h"
#include "records/field_type.h"

namespace tablorn::engine::detail {

// How the engine's SQLite holds a value (see TableSchema in translate.h).
enum class SqliteType : uint8_t { kInteger, kReal, kText, kBlob };

// A row of access/column_types.h with the columns that only the engine
// and the records know.
struct ColumnType {
  TFieldType field;    // a result column's field kind, as the ODBC driver gives it
  Kind kind;           // what the column computes in an expression
  SqliteType storage;  // how SQLite holds its values
};

// The value form decides the storage: the reader's cell of a value
// (reader_cell.h) is of this type.
constexpr SqliteType StorageOf(access::ValueForm form) {
  using access::ValueForm;
  switch (form) {
    case ValueForm::kYesNo:
    case ValueForm::kWhole:
    case ValueForm::kCurrency: return SqliteType::kInteger;  // ten-thousandths, exact
    case ValueForm::kSingle:
    case ValueForm::kDouble:
    case ValueForm::kDateTime: return SqliteType::kReal;
    case ValueForm::kDecimal:  // its exact digits (engine/decimal.h)
    case ValueForm::kExtendedDateTime:
    case ValueForm::kText:
    case ValueForm::kGuid: return SqliteType::kText;
    case ValueForm::kBytes: break;
  }
  return SqliteType::kBlob;
}

constexpr ColumnType ColumnTypeOf(access::ColumnKind kind) {
  switch (kind) {
#define TABLORN_ENGINE_ROW(kind_, code, name, form, natural, field, expression) \
  case access::ColumnKind::kind_: return {field, Kind::expression, StorageOf(access::ValueForm::form)};
    TABLORN_ACCESS_COLUMN_TYPES(TABLORN_ENGINE_ROW)
#undef TABLORN_ENGINE_ROW
  }
  return {ftMemo, Kind::kBinary, SqliteType::kBlob};
}

// The column type in a declaration of SQLite.
constexpr const char* SqliteTypeName(SqliteType type) {
  switch (type) {
    case SqliteType::kInteger: return "INTEGER";
    case SqliteType::kReal: return "REAL";
    case SqliteType::kText: return "TEXT";
    case SqliteType::kBlob: break;
  }
  return "BLOB";
}

}  // namespace tablorn::engine::detail
