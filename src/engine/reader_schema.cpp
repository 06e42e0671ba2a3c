// The schema of an Access file read through the built-in reader: tables, saved and linked queries.
#include "engine/reader_schema.h"

#include "access/row_cursor.h"
#include "engine/result_rows.h"
#include "engine/text_compare.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

// MSysObjects types.
constexpr int kLinkedOdbcTable = 4;
constexpr int kQuery = 5;
constexpr int kLinkedTable = 6;

// Reads the named columns of a system table, row by row, as UTF-8.
class SystemRows {
 public:
  SystemRows(const access::Database& db, const char* table, std::initializer_list<const char*> columns)
      : def_(db.Table(table)), rows_(db.State(), def_, true) {
    for (const char* c : columns) index_.push_back(def_.ColumnIndex(c));
  }
  bool Next() { return rows_.Next(); }
  bool Has(size_t k) const { return index_[k] >= 0 && !rows_.IsNull(index_[k]); }
  int64_t Int(size_t k) const { return Has(k) ? rows_.AsInt64(index_[k]) : 0; }
  std::optional<std::string> Text(size_t k) {
    if (!Has(k)) return std::nullopt;
    return std::string(rows_.AsText(index_[k]));
  }

 private:
  access::TableDef def_;
  access::RowCursor rows_;
  std::vector<int> index_;
};

}  // namespace

TableSchema SchemaOf(const access::TableDef& table, bool jet3, std::string sqlName) {
  TableSchema schema{table.name, std::move(sqlName), {}};
  for (const access::Column& c : table.columns) {
    ColumnSchema column{c.name, c.kind, 0, c.format == "Short Date", c.scale, c.calculated};
    if (c.kind == access::ColumnKind::Text) column.size = static_cast<uint16_t>(jet3 ? c.size : c.size * 2);
    schema.columns.push_back(std::move(column));
  }
  return schema;
}

ReaderSchema::ReaderSchema(const access::Database& database, sqlite3* connection, ReaderTables& tables)
    : database_(database), connection_(connection), tables_(tables) {}

const TableSchema* ReaderSchema::FindTable(std::string_view name) const {
  for (const TableSchema& s : schemas_) {
    if (SameText(s.name, name)) return &s;
  }
  if (!tableNames_) tableNames_ = database_.TableNames(true);
  for (const std::string& table : *tableNames_) {
    if (!SameText(table, name)) continue;
    access::TableDef def = database_.Table(table);
    const bool jet3 = database_.Format() == access::FileFormat::Jet3;
    const std::string sqlName = CreateReaderTable(connection_, tables_, def);
    schemas_.push_back(SchemaOf(tables_.tables.back(), jet3, sqlName));
    return &schemas_.back();
  }
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> ReaderSchema::ValuesOf(const std::string& sql) const {
  return ValuesOfStatement(connection_, sql);
}

const access::TableDef& ReaderSchema::Definition(const TableSchema& table) const {
  for (size_t k = 0; k < schemas_.size(); ++k) {
    if (&schemas_[k] == &table) return tables_.tables[k];
  }
  throw Error("internal: no definition of table " + table.name);
}

const SavedQuery* ReaderSchema::FindQuery(std::string_view name) const {
  if (!queries_) ReadCatalog();
  for (const SavedQuery& q : *queries_) {
    if (SameText(q.name, name)) return &q;
  }
  return nullptr;
}

// Saved queries, rebuilt from their rows, and linked tables (which the
// reader cannot follow), so that naming one gets its own message.
void ReaderSchema::ReadCatalog() const {
  queries_.emplace();
  if (!database_.HasTable("MSysObjects")) return;
  SystemRows objects(database_, "MSysObjects", {"Id", "Name", "Type", "Flags"});
  while (objects.Next()) {
    const int type = static_cast<int>(objects.Int(2));
    const std::string name = objects.Text(1).value_or("");
    if (type == kLinkedTable || type == kLinkedOdbcTable) {
      queries_->push_back({name, "",
                           "The table '" + name +
                               "' is linked from another database; the built-in "
                               "Access engine reads only the tables stored in the file"});
    } else if (type == kQuery) {
      queries_->push_back({name, "", ""});
      queryIds_[name] = static_cast<int32_t>(objects.Int(0));
      queryFlags_[name] = static_cast<int>(objects.Int(3));
    }
  }
  if (queryIds_.empty()) return;
  ReadQueryRows();
  for (SavedQuery& q : *queries_) {
    const auto id = queryIds_.find(q.name);
    if (id == queryIds_.end()) continue;
    try {
      q.sql = RebuildQuerySql(queryRows_[id->second], queryFlags_[q.name]);
    } catch (const Error& e) {
      q.problem = "The saved query '" + q.name + "' cannot be used: " + e.what();
    }
  }
}

void ReaderSchema::ReadQueryRows() const {
  if (!database_.HasTable("MSysQueries")) return;
  SystemRows rows(database_, "MSysQueries", {"ObjectId", "Attribute", "Flag", "Expression", "Name1", "Name2"});
  while (rows.Next()) {
    QueryRow row{static_cast<int>(rows.Int(1)), static_cast<int>(rows.Int(2)), rows.Text(3), rows.Text(4),
                 rows.Text(5)};
    queryRows_[static_cast<int32_t>(rows.Int(0))].push_back(std::move(row));
  }
}

}  // namespace tablorn::engine::detail
