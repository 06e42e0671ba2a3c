// What accessdump prints of an Access file: its tables, their columns and their rows.
#pragma once

#include <cstdio>
#include <string>

#include "access/database.h"

namespace tablorn::accessdump {

// The tables, one a line: name, column count and the definition's row count.
void ListTables(const access::Database& db, bool includeSystem, std::FILE* out);
// The columns of a table, one a line: name, kind, size, precision, scale,
// NULL allowed, flags and format; then the indexes, one a line.
void DescribeTable(const access::Database& db, const std::string& table, std::FILE* out);
// A header line of column names, then every row: values in their canonical
// text, TAB-separated, NULL as \N; TAB, CR, LF and backslash inside values
// escaped as \t \r \n \\.
void DumpTable(const access::Database& db, const std::string& table, std::FILE* out);

}  // namespace tablorn::accessdump
