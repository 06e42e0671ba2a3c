// Translation of Access SELECT statements to SQLite, and the schema it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "access/column_types.h"
#include "format/regional_settings.h"
#include "records/field_type.h"

namespace tablorn::engine {

struct ColumnSchema {
  std::string name;
  access::ColumnKind kind = access::ColumnKind::Text;
  // Text columns: the declared length in bytes of storage (2 per character
  // from Jet 4 on, 1 in Jet 3); 0 for the other kinds.
  uint16_t size = 0;
  // Date/Time columns whose format is "Short Date".
  bool shortDate = false;
  // Decimal columns: the digits after the decimal point.
  uint8_t scale = 0;
  // A calculated column: a calculated Decimal's values each keep their own
  // scale, so they are numbers like a Double's.
  bool calculated = false;
};

// How the engine's SQLite database holds every value of a table that a
// statement names: text as UTF-8 TEXT, whole numbers as INTEGER, Currency
// as INTEGER ten-thousandths (exact; so are its sums and products), Decimal
// as TEXT of its digits (engine/decimal.h: exact, ordered by the collation
// acc_decimal), Single and Double as REAL, Date/Time as REAL days since
// 1899-12-30, Yes/No as INTEGER -1 or 0, OLE and Binary as BLOB, GUID as
// TEXT in braces.
struct TableSchema {
  std::string name;     // the table's name as Access spells it
  std::string sqlName;  // the name of the table in the SQLite database
  std::vector<ColumnSchema> columns;
};

// A saved select query of the database: its rebuilt SQL, or why it cannot
// be used.
struct SavedQuery {
  std::string name;
  std::string sql;
  std::string problem;  // empty when sql can run, else the whole message
};

// Answers which tables and saved queries exist. Both compare names without
// regard to case and return nullptr for an unknown name.
class SchemaProvider {
 public:
  virtual ~SchemaProvider() = default;
  virtual const TableSchema* FindTable(std::string_view name) const = 0;
  virtual const SavedQuery* FindQuery(std::string_view) const { return nullptr; }
  // The rows of `sql` (SQLite SQL over the tables FindTable made, two
  // columns): the first column's value as a SQLite literal ("NULL" for
  // Null), the second's text. A crosstab's pivot values are found so.
  virtual std::vector<std::pair<std::string, std::string>> ValuesOf(const std::string& sql) const;
};

// One result column: its name as Access gives it, and the field kind and
// size that the ODBC route gives a column of the same Access type.
struct ResultColumn {
  std::string name;
  TFieldType type = ftUnknown;
  uint16_t size = 0;
  // A Decimal column passed through unchanged: its scale. The ODBC route
  // delivers such values as text with exactly that many decimals.
  int decimalScale = -1;
  // A Currency value: SQLite gives it as INTEGER ten-thousandths, the field
  // holds it exactly (records/field.h, Field::ExactCurrency).
  bool currency = false;
};

struct Translation {
  std::string sql;  // SQLite SQL; needs the functions of functions.h
  std::vector<ResultColumn> columns;
};

// A value given for a parameter of a statement (PARAMETERS, or a name
// such as [Forms]![Orders]![OrderID] that Access would ask for): the name
// with or without brackets, the value as text (read with the regional
// settings, converted to the declared type).
struct ParameterValue {
  std::string name;
  std::string value;
};

// Translates one Access SELECT statement (a trailing ";" allowed) into
// SQLite SQL. Date literals and texts compared with dates are read with
// `regional` (in UTF-8, as the statement). Throws tablorn::Error naming the
// position or the unknown name for a syntax error, an unknown table, column
// or function, and for a statement that is not a SELECT.
Translation Translate(std::string_view accessSql, const SchemaProvider& schema, const RegionalSettings& regional,
                      const std::vector<ParameterValue>& parameters = {});

}  // namespace tablorn::engine
