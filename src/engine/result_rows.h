// The fields of a translated statement's result, and its rows built from SQLite values.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "engine/reader_cell.h"
#include "engine/system_text.h"
#include "engine/translate.h"
#include "records/result_set.h"

namespace tablorn::engine::detail {

// Adds a field per result column: the translator's kind and size, the name
// in the system's character set, made unique as the ODBC route does
// ("ID", "ID_1", ...; compared as characters of `names`, as `set` compares
// them). Fixes the row layout.
void DescribeFields(ResultSet& set, const std::vector<ResultColumn>& columns, SystemText& text, TextMode names);

// Stores one value of the row being built in the form of the field's kind,
// so that Field::AsString gives the text the ODBC route gives: whole
// numbers and reals in their slots, texts in the system's character set
// (a String up to its first NUL, as the ODBC route reads it), a number in
// a text column as Access writes it (with `decimalSeparator`), a Decimal
// with its scale's decimals. Throws tablorn::Error when a whole number does
// not fit its kind.
void StoreCell(ResultSet& set, int index, const ResultColumn& column, const Cell& cell, SystemText& text,
               char decimalSeparator);

// The value of a result column of a stepped SQLite statement.
Cell CellOf(sqlite3_stmt* stmt, int column);

// SchemaProvider::ValuesOf on a connection: every row of `sql`, its first
// column as a SQLite literal, its second as text. Throws tablorn::Error
// without SQLite's words (the SQL is the engine's own).
std::vector<std::pair<std::string, std::string>> ValuesOfStatement(sqlite3* db, const std::string& sql);

}  // namespace tablorn::engine::detail
