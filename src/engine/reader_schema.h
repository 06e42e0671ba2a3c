// The tables and saved queries of an Access file as the translator sees them.
#pragma once

#include <sqlite3.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "access/database.h"
#include "engine/reader_tables.h"
#include "engine/saved_query_sql.h"
#include "engine/translate.h"

namespace tablorn::engine::detail {

// The tables and saved queries of an Access database as the translator
// sees them. A table is described from its definition and becomes a
// virtual table of `connection` when a statement first names it. Saved
// queries come from the catalog (MSysObjects) and their definitions
// (MSysQueries), read when a name is not a table.
class ReaderSchema final : public SchemaProvider {
 public:
  ReaderSchema(const access::Database& database, sqlite3* connection, ReaderTables& tables);

  const TableSchema* FindTable(std::string_view name) const override;
  const SavedQuery* FindQuery(std::string_view name) const override;
  std::vector<std::pair<std::string, std::string>> ValuesOf(const std::string& sql) const override;

  // The definition of a table that FindTable returned.
  const access::TableDef& Definition(const TableSchema& table) const;

 private:
  void ReadCatalog() const;
  void ReadQueryRows() const;

  const access::Database& database_;
  sqlite3* connection_;
  ReaderTables& tables_;
  mutable std::deque<TableSchema> schemas_;  // parallel to tables_.tables
  mutable std::optional<std::vector<std::string>> tableNames_;
  mutable std::optional<std::vector<SavedQuery>> queries_;
  mutable std::map<int32_t, std::vector<QueryRow>> queryRows_;
  mutable std::map<std::string, int32_t> queryIds_;  // by name as stored
  mutable std::map<std::string, int> queryFlags_;    // MSysObjects.Flags, by name
};

// The schema of a table: names and types; text sizes in bytes of storage
// as the ODBC driver reports them (2 a character, 1 in Jet 3 files).
TableSchema SchemaOf(const access::TableDef& table, bool jet3, std::string sqlName);

}  // namespace tablorn::engine::detail
