// The CREATE writer: the CREATE TABLE statement of an export's result set.
#pragma once

namespace tablorn {

struct WriterContext;

// Writes "CREATE TABLE IF NOT EXISTS" for the export's table with the
// columns the INSERT writer writes (projid first when set), typed from the
// result set's kinds, and the keys list as PRIMARY KEY. Reads no row, so
// that "CREATE INSERT" creates the table and fills it.
void ExportCreate(const WriterContext& context);

}  // namespace tablorn
