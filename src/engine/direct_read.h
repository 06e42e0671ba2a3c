// Bare reads of one table, streamed from the reader without SQLite.
#pragma once

#include <cstdint>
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

// A bare read of one table: the columns (indexes into the table) and how
// many rows at most.
struct DirectRead {
  std::vector<int> columns;
  int64_t limit = -1;  // TOP n; -1 for every row
};

// The bare read a statement is: SELECT of *, table.*, and plain columns
// (aliases allowed) FROM one table, without condition, grouping, order,
// DISTINCT or TOP PERCENT (TOP n keeps the reader's first n rows). Such a
// statement streams from the reader without SQLite. nullopt for any other
// statement.
std::optional<DirectRead> DirectReadOf(const Query& query, const TableSchema& table);

// Rows of a bare read, stored into the result set exactly as the same
// values would come through SQLite (see StoreCell); a Decimal keeps every
// digit.
class DirectRows {
 public:
  DirectRows(const access::Database& database, const access::TableDef& table, DirectRead read,
             std::vector<ResultColumn> results);

  // Builds the next row in `set`; false (and nothing built) after the last.
  bool Fill(ResultSet& set, SystemText& text, char decimalSeparator);

 private:
  const access::TableDef& table_;
  access::RowCursor rows_;
  std::vector<int> columns_;
  int64_t left_;  // rows still to give; negative: no limit
  std::vector<ResultColumn> results_;
  std::string scratch_;
};

}  // namespace tablorn::engine::detail
