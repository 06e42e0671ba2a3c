// The SQL text of a saved select or union query, rebuilt from its rows in MSysQueries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tablorn::engine::detail {

// One row of MSysQueries: a piece of a saved query (its type, a column, a
// table, a join, the WHERE condition ...), told apart by `attribute`.
struct QueryRow {
  int attribute = 0;
  int flag = 0;
  std::optional<std::string> expression;
  std::optional<std::string> name1;
  std::optional<std::string> name2;
};

// The SQL text of a saved select or union query rebuilt from its rows, in
// their stored order. `objectFlags` (the query's Flags in MSysObjects)
// give its type when the rows have no type row, as in most Jet 4 files.
// Throws tablorn::Error with a sentence saying why a query cannot be
// rebuilt ("is an update query ...").
std::string RebuildQuerySql(const std::vector<QueryRow>& rows, int objectFlags = 0);

}  // namespace tablorn::engine::detail
