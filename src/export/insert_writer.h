// The INSERT writer: rows as MySQL INSERT statements.
#pragma once

namespace tablorn {

struct WriterContext;

// ExportInsert: the rows of the open record source, from the current one to
// the end, as INSERT statements in the MySQL dialect, rowsPerStatement rows
// apart, each preceded by a comment line; the type's IGNORE writes INSERT
// ignore, its DUPL adds ON DUPLICATE KEY UPDATE for the columns that are no
// keys. Table and column names are written as MySQL reads them
// (export/mysql_names.h). An export that writes no column fails before the
// first line; rowsPerStatement 0 fails with "Division by zero" at the first
// row.
void ExportInsert(const WriterContext& context);

}  // namespace tablorn
