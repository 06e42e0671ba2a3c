// What an open database shares with its cursors: the file, its header and the catalog.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "access/database.h"
#include "access/file_header.h"
#include "access/page_file.h"
#include "access/text_decoder.h"

namespace tablorn::access::detail {

// One object of the catalog (a row of MSysObjects).
struct CatalogEntry {
  std::string name;
  std::int32_t id = 0;
  std::int32_t parentId = 0;
  int type = 0;
  std::uint32_t flags = 0;
  std::string properties;  // LvProp bytes (tables only)
};

// A row of MSysComplexColumns.
struct ComplexColumnEntry {
  std::string columnName;
  std::int32_t complexId = 0;
  std::int32_t conceptualTableId = 0;
  std::int32_t flatTableId = 0;
};

// Everything an open database shares with its cursors.
struct DatabaseState {
  DatabaseState(const std::string& path, const OpenOptions& options);

  PageFile file;
  FileHeader header;
  OpenOptions options;
  std::vector<CatalogEntry> catalog;
  bool complexColumnsRead = false;
  std::vector<ComplexColumnEntry> complexColumns;

  const Layout& layout() const { return *header.layout; }
  // A catalog table entry by page, or nullptr.
  const CatalogEntry* TableByPage(std::uint32_t page) const;
  // A local table by name (exact, then ignoring A-Z case), or nullptr.
  const CatalogEntry* FindTable(std::string_view name) const;
  const std::vector<ComplexColumnEntry>& ComplexColumns();
};

bool IsLocalTable(const CatalogEntry& entry);
bool IsSystemObject(const CatalogEntry& entry);
inline std::uint32_t TablePage(const CatalogEntry& entry) { return static_cast<std::uint32_t>(entry.id) & 0x00FFFFFFu; }

// Reads a table definition from its first page; `entry` supplies the name
// and the properties (nullptr for the catalog itself while it is read).
TableDef ReadTableDef(DatabaseState& db, std::uint32_t page, const std::string& name, const CatalogEntry* entry);

}  // namespace tablorn::access::detail
