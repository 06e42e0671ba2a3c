// The catalog (MSysObjects) and the list of complex columns.
#include "access/catalog.h"

#include "access/row_cursor.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::access::detail {
namespace {

constexpr int kTableType = 1;
constexpr std::uint32_t kSystemFlags = 0x80000002u;
// Property blocks are a few kilobytes; a larger one is damage and is not
// kept (the catalog holds one for every table).
constexpr std::size_t kMaxProperties = 1 << 20;

int Need(const TableDef& t, const char* name, const DatabaseState& db) {
  const int i = t.ColumnIndex(name);
  if (i < 0) db.file.Fail("the catalog table " + t.name + " has no column " + name);
  return i;
}

std::int32_t IntOrZero(RowCursor& rows, int column) {
  return column < 0 || rows.IsNull(column) ? 0 : static_cast<std::int32_t>(rows.AsInt64(column));
}

}  // namespace

bool IsLocalTable(const CatalogEntry& entry) { return (entry.type & 0x7F) == kTableType; }
bool IsSystemObject(const CatalogEntry& entry) { return (entry.flags & kSystemFlags) != 0; }

DatabaseState::DatabaseState(const std::string& path, const OpenOptions& opts)
    : file(path), header(ReadFileHeader(file, opts.password)), options(opts) {}

const CatalogEntry* DatabaseState::TableByPage(std::uint32_t page) const {
  for (const CatalogEntry& e : catalog) {
    if (IsLocalTable(e) && TablePage(e) == page) return &e;
  }
  return nullptr;
}

const CatalogEntry* DatabaseState::FindTable(std::string_view name) const {
  for (const CatalogEntry& e : catalog) {
    if (IsLocalTable(e) && e.name == name) return &e;
  }
  for (const CatalogEntry& e : catalog) {
    if (IsLocalTable(e) && SameTextAscii(e.name, name)) return &e;
  }
  return nullptr;
}

void ReadCatalog(const std::shared_ptr<DatabaseState>& db) {
  const TableDef t = ReadTableDef(*db, kCatalogPage, "MSysObjects", nullptr);
  const int id = Need(t, "Id", *db), parent = Need(t, "ParentId", *db), name = Need(t, "Name", *db);
  const int type = Need(t, "Type", *db), flags = Need(t, "Flags", *db);
  const int props = t.ColumnIndex("LvProp");
  RowCursor rows(db, t, true);
  while (rows.Next()) {
    CatalogEntry e;
    e.id = IntOrZero(rows, id);
    e.parentId = IntOrZero(rows, parent);
    e.type = IntOrZero(rows, type);
    e.flags = static_cast<std::uint32_t>(IntOrZero(rows, flags));
    if (!rows.IsNull(name)) e.name = std::string(rows.AsText(name));
    if (IsLocalTable(e) && props >= 0) {
      // Properties only describe columns; a damaged block is left out and
      // the table is still read.
      try {
        if (!rows.IsNull(props)) e.properties = std::string(rows.AsBytes(props));
        if (e.properties.size() > kMaxProperties) e.properties.clear();
      } catch (const Error&) {
        e.properties.clear();
      }
    }
    db->catalog.push_back(std::move(e));
  }
}

const std::vector<ComplexColumnEntry>& DatabaseState::ComplexColumns() {
  if (complexColumnsRead) return complexColumns;
  complexColumnsRead = true;
  const CatalogEntry* entry = FindTable("MSysComplexColumns");
  if (entry == nullptr) return complexColumns;
  // A cursor needs the shared state; this object lives in one, and the
  // cursor is gone before this returns.
  std::shared_ptr<DatabaseState> self(std::shared_ptr<DatabaseState>(), this);
  const TableDef t = ReadTableDef(*this, TablePage(*entry), entry->name, entry);
  const int name = t.ColumnIndex("ColumnName"), complexId = t.ColumnIndex("ComplexID");
  const int table = t.ColumnIndex("ConceptualTableID"), flat = t.ColumnIndex("FlatTableID");
  if (name < 0 || table < 0 || flat < 0) return complexColumns;
  RowCursor rows(self, t, true);
  while (rows.Next()) {
    ComplexColumnEntry e;
    if (!rows.IsNull(name)) e.columnName = std::string(rows.AsText(name));
    e.complexId = IntOrZero(rows, complexId);
    e.conceptualTableId = IntOrZero(rows, table);
    e.flatTableId = IntOrZero(rows, flat);
    complexColumns.push_back(std::move(e));
  }
  return complexColumns;
}

}  // namespace tablorn::access::detail
