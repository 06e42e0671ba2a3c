// The saved queries of the catalog and what kind each is, from MSysQueries.
#include "access/saved_queries.h"

#include <iterator>
#include <map>

#include "access/row_cursor.h"

namespace tablorn::access {
namespace {

constexpr int kQueryObject = 5;
constexpr int kTypeAttribute = 1;
constexpr int kParameterAttribute = 2;

std::int64_t IntOf(RowCursor& rows, int column) { return column < 0 || rows.IsNull(column) ? 0 : rows.AsInt64(column); }

}  // namespace

// The high nibble: 0 select, 1 crosstab, 2 delete, 3 update, 4 append,
// 5 make-table, 6 data definition, 7 pass-through, 8 union; the low bits
// mark hidden and system objects.
QueryKind QueryKindOfObjectFlags(std::int64_t flags) {
  static constexpr QueryKind kOfHighBits[] = {QueryKind::Select,         QueryKind::Crosstab,    QueryKind::Delete,
                                              QueryKind::Update,         QueryKind::Append,      QueryKind::MakeTable,
                                              QueryKind::DataDefinition, QueryKind::PassThrough, QueryKind::Union};
  const auto high = (static_cast<std::uint64_t>(flags) & 0xF0u) >> 4;
  return high < std::size(kOfHighBits) ? kOfHighBits[high] : QueryKind::Unknown;
}

std::vector<SavedQueryInfo> ReadSavedQueries(const Database& database) {
  std::vector<SavedQueryInfo> out;
  std::map<std::int64_t, std::size_t> byId;
  {
    const TableDef t = database.Table("MSysObjects");
    const int id = t.ColumnIndex("Id"), name = t.ColumnIndex("Name"), type = t.ColumnIndex("Type");
    const int flags = t.ColumnIndex("Flags");
    if (id < 0 || name < 0 || type < 0) return out;
    RowCursor rows(database.State(), t, true);
    while (rows.Next()) {
      if (IntOf(rows, type) != kQueryObject || rows.IsNull(name)) continue;
      byId[IntOf(rows, id)] = out.size();
      // A type row in MSysQueries, where there is one, decides below.
      out.push_back({std::string(rows.AsText(name)), QueryKindOfObjectFlags(IntOf(rows, flags))});
    }
  }
  if (out.empty() || !database.HasTable("MSysQueries")) return out;
  const TableDef t = database.Table("MSysQueries");
  const int object = t.ColumnIndex("ObjectId"), attribute = t.ColumnIndex("Attribute"), flag = t.ColumnIndex("Flag");
  if (object < 0 || attribute < 0) return out;
  RowCursor rows(database.State(), t, true);
  while (rows.Next()) {
    const auto query = byId.find(IntOf(rows, object));
    if (query == byId.end()) continue;
    SavedQueryInfo& q = out[query->second];
    const std::int64_t a = IntOf(rows, attribute);
    if (a == kTypeAttribute) {
      const std::int64_t f = IntOf(rows, flag);
      q.kind = f >= 1 && f <= 9 ? static_cast<QueryKind>(f) : QueryKind::Unknown;
    } else if (a == kParameterAttribute) {
      q.parameters = true;
    }
  }
  return out;
}

const char* QueryKindWord(QueryKind kind) {
  switch (kind) {
    case QueryKind::Select: return "select";
    case QueryKind::MakeTable: return "make-table";
    case QueryKind::Append: return "append";
    case QueryKind::Update: return "update";
    case QueryKind::Delete: return "delete";
    case QueryKind::Crosstab: return "crosstab";
    case QueryKind::DataDefinition: return "data-definition";
    case QueryKind::PassThrough: return "pass-through";
    case QueryKind::Union: return "union";
    case QueryKind::Unknown: break;
  }
  return "unknown";
}

std::string QueryKindText(QueryKind kind) {
  switch (kind) {
    case QueryKind::Select: return "select";
    case QueryKind::Crosstab: return "crosstab";
    case QueryKind::Delete: return "action (delete)";
    case QueryKind::Update: return "action (update)";
    case QueryKind::Append: return "action (append)";
    case QueryKind::MakeTable: return "action (make table)";
    case QueryKind::DataDefinition: return "action (data definition)";
    case QueryKind::PassThrough: return "pass-through";
    case QueryKind::Union: return "union";
    case QueryKind::Unknown: break;
  }
  return "unknown";
}

}  // namespace tablorn::access
