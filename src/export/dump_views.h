// The saved queries of a dumped database as CREATE VIEW statements, in the order they read each other.
#pragma once

#include <string>
#include <vector>

#include "engine/mysql_translate.h"

namespace tablorn {

// The script's lines for the views, and a warning for each select, union
// or crosstab query that does not become one.
struct DumpViews {
  std::vector<std::string> lines;  // statements ending in ";" and comments
  std::vector<std::string> warnings;
};

// Every translated query as CREATE OR REPLACE VIEW `name` (columns) AS
// ...; a query after the queries it reads. A query that reads one that is
// no view, or queries that read each other in a circle, are refused. A
// refused query is a comment naming it and the reason (with a warning);
// action queries and the hidden "~sq_" record sources of forms and
// reports are a comment only: they are no views by nature.
DumpViews DumpViewsOf(const std::vector<engine::MysqlView>& views);

}  // namespace tablorn
