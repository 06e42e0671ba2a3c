// The CREATE TABLE statement of a dumped table: columns, keys and indexes as Access holds them.
#pragma once

#include <string>
#include <vector>

#include "access/column.h"
#include "export/dump_column_types.h"

namespace tablorn {

// A table's MySQL form, with what the script says and warns about it.
struct DumpTableSchema {
  std::vector<MySqlColumnType> columns;  // parallel to the table's columns
  std::string createTable;               // the statement, without its ";"
  std::vector<std::string> notes;        // what was not carried over, one comment line each
  std::vector<std::string> warnings;     // the same for standard error, naming the table
  std::vector<std::string> indexNames;   // the names of its indexes in MySQL, PRIMARY included
  // The leading columns of every index MySQL can use for a foreign key
  // (none of them a prefix), as column numbers.
  std::vector<std::vector<int>> fullIndexes;
};

// `fractionalSeconds[i]`: column i is Date/Time and some value has
// milliseconds.
DumpTableSchema DumpSchemaOf(const access::TableDef& table, const std::vector<bool>& fractionalSeconds);

// The literal MySQL takes as DEFAULT for an Access DefaultValue, or "" when
// it is no plain literal of the column's type (an expression such as
// =Date(), a date, a value out of range).
std::string MySqlDefault(const access::Column& column, const MySqlColumnType& type);

// A name made fit for MySQL (at most 64 characters, not ending in a blank)
// and unique among `taken` (letter case aside); the result joins `taken`.
std::string UniqueMySqlName(std::string_view name, std::vector<std::string>& taken);

}  // namespace tablorn
