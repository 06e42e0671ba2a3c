// Reading MSysRelationships and the linked tables of the catalog.
#include "access/relationships.h"

#include <algorithm>
#include <map>

#include "access/row_cursor.h"

namespace tablorn::access {
namespace {

constexpr int kLinkedOdbcTable = 4;
constexpr int kLinkedTable = 6;

std::string TextOf(RowCursor& rows, int column) {
  return column < 0 || rows.IsNull(column) ? std::string() : std::string(rows.AsText(column));
}

std::int64_t IntOf(RowCursor& rows, int column) { return column < 0 || rows.IsNull(column) ? 0 : rows.AsInt64(column); }

}  // namespace

std::vector<Relationship> ReadRelationships(const Database& database) {
  std::vector<Relationship> out;
  if (!database.HasTable("MSysRelationships")) return out;
  const TableDef t = database.Table("MSysRelationships");
  const int name = t.ColumnIndex("szRelationship"), object = t.ColumnIndex("szObject");
  const int column = t.ColumnIndex("szColumn"), referenced = t.ColumnIndex("szReferencedObject");
  const int referencedColumn = t.ColumnIndex("szReferencedColumn"), position = t.ColumnIndex("icolumn");
  const int flags = t.ColumnIndex("grbit");
  if (name < 0 || object < 0 || column < 0 || referenced < 0 || referencedColumn < 0) return out;
  struct Row {
    std::int64_t position;
    std::string column, referencedColumn;
  };
  std::map<std::string, std::size_t> byName;
  std::vector<std::vector<Row>> rowsOf;
  RowCursor rows(database.State(), t, true);
  while (rows.Next()) {
    const std::string relation = TextOf(rows, name);
    auto [at, added] = byName.try_emplace(relation, out.size());
    if (added) {
      Relationship r;
      r.name = relation;
      r.table = TextOf(rows, object);
      r.referencedTable = TextOf(rows, referenced);
      r.flags = static_cast<int>(IntOf(rows, flags));
      out.push_back(std::move(r));
      rowsOf.emplace_back();
    }
    rowsOf[at->second].push_back({IntOf(rows, position), TextOf(rows, column), TextOf(rows, referencedColumn)});
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::stable_sort(rowsOf[i].begin(), rowsOf[i].end(),
                     [](const Row& a, const Row& b) { return a.position < b.position; });
    for (const Row& row : rowsOf[i]) {
      out[i].columns.push_back(row.column);
      out[i].referencedColumns.push_back(row.referencedColumn);
    }
  }
  return out;
}

std::vector<LinkedTable> ReadLinkedTables(const Database& database) {
  std::vector<LinkedTable> out;
  const TableDef t = database.Table("MSysObjects");
  const int name = t.ColumnIndex("Name"), type = t.ColumnIndex("Type");
  const int source = t.ColumnIndex("Database"), connect = t.ColumnIndex("Connect");
  if (name < 0 || type < 0) return out;
  RowCursor rows(database.State(), t, true);
  while (rows.Next()) {
    const std::int64_t kind = IntOf(rows, type);
    if (kind != kLinkedTable && kind != kLinkedOdbcTable) continue;
    LinkedTable linked;
    linked.name = TextOf(rows, name);
    linked.odbc = kind == kLinkedOdbcTable;
    linked.source = TextOf(rows, linked.odbc ? connect : source);
    out.push_back(std::move(linked));
  }
  return out;
}

}  // namespace tablorn::access
