// The names visible in one SELECT while it is translated.
#pragma once

#include <string>
#include <vector>

#include "engine/translator.h"

namespace tablorn::engine::detail {

// Names visible in one SELECT: its FROM items, the SELECT's aliases, and
// the enclosing query's scope for correlated subqueries.
struct Scope {
  std::vector<Source> sources;
  const Scope* outer = nullptr;
  const Select* select = nullptr;  // for names that are aliases of its items
  std::vector<bool> resolving;     // aliases being translated (no cycles)
  int aggregateDepth = 0;          // inside an aggregate's argument
  // Column references of this scope outside any aggregate, as "display
  // name" and SQL, collected while an item of an aggregate query is read.
  std::vector<std::pair<std::string, std::string>>* bareColumns = nullptr;
  bool sawAggregate = false;
  // A crosstab cell: the condition its aggregates count rows by.
  std::string aggregateFilter;
};

}  // namespace tablorn::engine::detail
