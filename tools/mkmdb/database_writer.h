// Writing an Access database table by table, streaming rows to disk.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "mkmdb/column.h"
#include "mkmdb/table_writer.h"

namespace tablorn::mkmdb {

class PageFile;
class MapStore;

// Writes an Access 2000-2003 (Jet 4) database, one table after the other,
// streaming rows to disk. The file appears under its name only once Finish
// succeeds; until then it is written to "<path>.part", which is removed
// again if the writer is destroyed unfinished.
//
//   DatabaseWriter db("shop.mdb");
//   db.BeginTable("Kunden", {ParseColumnSpec("Id:Long"), ParseColumnSpec("Name:Text(50)")});
//   FieldText row[] = {"1", "Müller"};
//   db.AddRow(row);
//   db.Finish();
//
// Values are given in their text form, exactly as in a description file
// after unescaping (see README.md); std::nullopt is NULL. Every failure
// throws tablorn::Error.
class DatabaseWriter {
 public:
  explicit DatabaseWriter(std::string path);
  ~DatabaseWriter();
  DatabaseWriter(const DatabaseWriter&) = delete;
  DatabaseWriter& operator=(const DatabaseWriter&) = delete;

  void BeginTable(std::string name, std::vector<Column> columns);
  void AddRow(std::span<const FieldText> values);
  // A saved query: its name, then its rows of the system table MSysQueries
  // (Attribute, Flag, Expression, Name1, Name2), written by Finish.
  // An index of the current table: kind, name, and columns by name.
  void AddIndex(IndexKind kind, std::string name, const std::vector<std::pair<std::string, bool>>& columns,
                bool unique = false);
  // The AutoNumber flag and properties of a column of the current table.
  void SetColumnProperties(const std::string& column, bool autoNumber, bool required, std::string defaultValue,
                           std::string validationRule);
  // A relationship between two tables written before: a row per column
  // pair in MSysRelationships, and for an enforced one the foreign-key
  // indexes of both tables (the primary side needs a unique index or
  // primary key of exactly the referenced columns).
  struct Relationship {
    std::string name;
    std::string table;  // the foreign side
    std::vector<std::string> columns;
    std::string referencedTable;  // the primary side
    std::vector<std::string> referencedColumns;
    bool enforced = true;
    bool cascadeUpdates = false;
    bool cascadeDeletes = false;
  };
  void AddRelationship(Relationship relationship);
  // A table linked from another Access database: a catalog entry only.
  void AddLinkedTable(std::string name);
  void BeginQuery(std::string name);
  void AddQueryRow(std::span<const FieldText> values);
  // The query's Flags in MSysObjects, in place of those its type row gives
  // (Access files whose queries have no type row).
  void SetQueryFlags(std::string flags);
  void Finish();

  // Rows written so far in the current table.
  std::uint64_t row_count() const;

 private:
  void EndTable();
  TableWriter* FindTable(const std::string& name) const;
  void WriteForeignKeys();
  std::uint32_t WriteRelationships();

  struct Query {
    std::string name;
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::optional<std::string> flags;
  };
  void CheckNewName(const std::string& name) const;
  std::uint32_t WriteQueries();
  std::string path_;
  std::string part_path_;
  std::unique_ptr<PageFile> file_;
  std::unique_ptr<MapStore> maps_;
  std::unique_ptr<TableWriter> table_;
  std::vector<std::unique_ptr<TableWriter>> tables_;  // rows written, definitions at Finish
  std::vector<Relationship> relationships_;
  std::vector<std::string> linked_;
  std::vector<Query> queries_;
  bool finished_ = false;
  bool ace16_ = false;  // a Large Number column makes the file ACE 16
};

}  // namespace tablorn::mkmdb
