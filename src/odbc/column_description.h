// The fields of an executed statement's result, and how each column is read.
#pragma once

#include <sql.h>

#include <vector>

#include "records/result_set.h"

namespace tablorn {

struct OdbcApi;

// How a column is read, beyond its field kind.
struct ColumnRead {
  SQLSMALLINT sqlType = 0;
  // NUMERIC and DECIMAL values are read as text and converted exactly: a
  // driver may not deliver them as doubles.
  bool numericText = false;
};

// Describes the result columns of an executed statement: adds one field per
// column to `set` (kind, size, unique name) and returns how each is read.
std::vector<ColumnRead> DescribeColumns(const OdbcApi& api, SQLHSTMT stmt, ResultSet& set);

}  // namespace tablorn
