// The saved queries of the catalog and what kind each is, from MSysQueries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "access/database.h"

namespace tablorn::access {

// Access's query types: the Flag of a query's Attribute 1 row in MSysQueries.
enum class QueryKind : int {
  Unknown = 0,
  Select = 1,
  MakeTable = 2,
  Append = 3,
  Update = 4,
  Delete = 5,
  Crosstab = 6,
  DataDefinition = 7,
  PassThrough = 8,
  Union = 9,
};

// "select", "make-table", "append", "update", "delete", "crosstab",
// "data-definition", "pass-through", "union"; "unknown" for any other.
const char* QueryKindWord(QueryKind kind);

// Whether a query of this kind returns rows and changes nothing: select,
// crosstab and union queries.
inline bool ReturnsRows(QueryKind kind) {
  return kind == QueryKind::Select || kind == QueryKind::Crosstab || kind == QueryKind::Union;
}

// The type MSysObjects keeps in the high bits of a query's Flags, for the
// queries whose MSysQueries rows have no type row (most Jet 4 files).
QueryKind QueryKindOfObjectFlags(std::int64_t flags);

struct SavedQueryInfo {
  std::string name;
  QueryKind kind = QueryKind::Unknown;
  bool parameters = false;  // declares parameters (Attribute 2 rows)
};

// Every saved query of the catalog, in catalog order; none when the file
// has no MSysQueries.
std::vector<SavedQueryInfo> ReadSavedQueries(const Database& database);

// "select", "union", "crosstab", "action (delete)" ...: the kind in words.
std::string QueryKindText(QueryKind kind);

}  // namespace tablorn::access
