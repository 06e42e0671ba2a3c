// The TABLES writer: what the database holds, without a statement.
#pragma once

namespace tablorn {

struct WriterContext;

// One TAB-separated line per object of context.database: "table", the
// name and its row count for every user table (not MSys* or USys*);
// "linked" and the name for a linked table; "query", the name and its
// kind (select, union, crosstab, pass-through, action (...)), with
// ", parameters" when it declares any.
void ExportTables(const WriterContext& context);

}  // namespace tablorn
