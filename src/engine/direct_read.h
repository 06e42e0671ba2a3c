// Bare reads of one table, streamed from the reader without SQLite.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "access/column.h"
#include "access/row_cursor.h"
#include "engine/result_rows.h"
#include "engine/syntax.h"
#include "engine/translate.h"

namespace tablorn::engine::detail {

// The columns (indexes into the table) a statement selects when it is a
// bare read of one table: SELECT of *, table.*, and plain columns (aliases
// allowed) FROM one table, without condition, grouping, order, DISTINCT or
// TOP. Such a statement streams from the reader without SQLite. nullopt
// for any other statement.
std::optional<std::vector<int>> DirectColumns(const Query& query, const TableSchema& table);

// Rows of a bare read, stored into the result set exactly as the same
// values would come through SQLite (see StoreCell); a Decimal keeps every
// digit.
class DirectRows {
 public:
  DirectRows(const access::Database& database, const access::TableDef& table, std::vector<int> columns,
             std::vector<ResultColumn> results);

  // Builds the next row in `set`; false (and nothing built) after the last.
  bool Fill(ResultSet& set, SystemText& text, char decimalSeparator);

 private:
  const access::TableDef& table_;
  access::RowCursor rows_;
  std::vector<int> columns_;
  std::vector<ResultColumn> results_;
  std::string scratch_;
};

}  // namespace tablorn::engine::detail
