// The TABLES writer: what the database holds, without a statement.
#include "export/tables_writer.h"

#include <string>

#include "access/database.h"
#include "access/relationships.h"
#include "access/row_cursor.h"
#include "access/saved_queries.h"
#include "export/line_sink.h"
#include "export/writer_registry.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {

void ExportTables(const WriterContext& context) {
  if (context.database == nullptr) throw Error("TABLES needs a database file");
  const DatabaseAccess& database = *context.database;
  const access::Database db(std::string(database.path), access::OpenOptions{std::string(database.password), "UTF-8"});
  for (const std::string& name : db.TableNames()) {
    if (name.size() >= 4 && (SameTextAscii(name.substr(0, 4), "MSys") || SameTextAscii(name.substr(0, 4), "USys")))
      continue;
    const access::TableDef table = db.Table(name);
    access::RowCursor rows(db, table);
    uint64_t count = 0;
    while (rows.Next()) ++count;
    context.out.Add({"table\t", name, "\t", std::to_string(count)});
  }
  for (const access::LinkedTable& linked : access::ReadLinkedTables(db)) {
    context.out.Add({"linked\t", linked.name, "\t", linked.source});
  }
  for (const access::SavedQueryInfo& query : access::ReadSavedQueries(db)) {
    context.out.Add(
        {"query\t", query.name, "\t", access::QueryKindText(query.kind), query.parameters ? ", parameters" : ""});
  }
}

}  // namespace tablorn
