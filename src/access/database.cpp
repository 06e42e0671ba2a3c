// Opening a database and looking up its tables, their complex columns resolved.
#include "access/database.h"

#include "access/catalog.h"
#include "access/database_state.h"
#include "access/file_header.h"
#include "access/page_file.h"
#include "access/text_decoder.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::access {
namespace {

using detail::DatabaseState;

// Which table holds a complex column's values, and what they are.
void ResolveComplex(DatabaseState& db, TableDef& table) {
  for (Column& c : table.columns) {
    if (c.kind != ColumnKind::Complex) continue;
    c.complexKind = ComplexKind::Unknown;
    for (const detail::ComplexColumnEntry& e : db.ComplexColumns()) {
      if ((static_cast<std::uint32_t>(e.conceptualTableId) & 0xFFFFFFu) != table.definitionPage) continue;
      if (static_cast<std::uint32_t>(e.complexId) != c.storage.complexId && !SameTextAscii(e.columnName, c.name))
        continue;
      c.storage.flatTable = static_cast<std::uint32_t>(e.flatTableId) & 0xFFFFFFu;
      const detail::CatalogEntry* flatEntry = db.TableByPage(c.storage.flatTable);
      if (flatEntry == nullptr) break;
      const TableDef flat = detail::ReadTableDef(db, c.storage.flatTable, flatEntry->name, flatEntry);
      if (flat.ColumnIndex("FileName") >= 0 && flat.ColumnIndex("FileData") >= 0) {
        c.complexKind = ComplexKind::Attachment;
      } else if ((c.storage.extFlags & 0x20) != 0) {
        c.complexKind = ComplexKind::VersionHistory;
      } else {
        c.complexKind = ComplexKind::MultiValue;
      }
      break;
    }
  }
}

}  // namespace

Database::Database(const std::string& path, const OpenOptions& options)
    : state_(std::make_shared<DatabaseState>(path, options)) {
  detail::TextDecoder check(0, options.textCharset);  // an unknown set fails here, before any reading
  detail::ReadCatalog(state_);
}

Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

const std::string& Database::Path() const { return state_->file.Path(); }
FileFormat Database::Format() const { return state_->header.format; }
int Database::CodePage() const { return state_->header.codePage; }

std::vector<std::string> Database::TableNames(bool includeSystem) const {
  std::vector<std::string> names;
  for (const detail::CatalogEntry& e : state_->catalog) {
    if (detail::IsLocalTable(e) && (includeSystem || !detail::IsSystemObject(e))) names.push_back(e.name);
  }
  return names;
}

bool Database::HasTable(std::string_view name) const { return state_->FindTable(name) != nullptr; }

TableDef Database::Table(std::string_view name) const {
  const detail::CatalogEntry* entry = state_->FindTable(name);
  if (entry == nullptr) state_->file.Fail("no table named \"" + std::string(name) + "\"");
  TableDef table = detail::ReadTableDef(*state_, detail::TablePage(*entry), entry->name, entry);
  ResolveComplex(*state_, table);
  return table;
}

void CheckPassword(const std::string& path, const std::string& password) {
  detail::PageFile file(path);
  detail::ReadFileHeader(file, password);
}

}  // namespace tablorn::access
