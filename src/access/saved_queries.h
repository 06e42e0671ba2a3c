// The saved queries of the catalog and what kind each is, from MSysQueries.
#pragma once

#include <string>
#include <vector>

#include "access/database.h"

namespace tablorn::access {

// Access's query types: the Flag of a query's Attribute 1 row in MSysQueries.
enum class QueryKind : int {
  Unknown = 0,
  Select = 1,
  Crosstab = 2,
  Delete = 3,
  Update = 4,
  Append = 5,
  MakeTable = 6,
  DataDefinition = 7,
  PassThrough = 8,
  Union = 9,
};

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
