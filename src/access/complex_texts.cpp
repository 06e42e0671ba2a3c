// The text forms of attachment and multi-value columns, read from the
// table that holds their values.
#include "access/cursor_state.h"
#include "access/format.h"
#include "access/row_cursor.h"
#include "ulib/text.h"

namespace tablorn::access::detail {
namespace {

// The column holding the key stored in the owning row: flagged as such,
// or else the Long that is no AutoNumber.
int KeyColumn(const TableDef& flat) {
  for (std::size_t i = 0; i < flat.columns.size(); ++i) {
    if ((flat.columns[i].storage.extFlags & kColumnComplexKey) != 0) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < flat.columns.size(); ++i) {
    const Column& c = flat.columns[i];
    if (c.kind == ColumnKind::Long && !c.autoNumber && !SameTextAscii(c.name, "FileFlags")) return static_cast<int>(i);
  }
  return -1;
}

// Attachments: the file name; other kinds: the first column that is
// neither the key nor the table's own AutoNumber.
int ValueColumn(const TableDef& flat, const Column& column, int key) {
  if (column.complexKind == ComplexKind::Attachment) return flat.ColumnIndex("FileName");
  for (std::size_t i = 0; i < flat.columns.size(); ++i) {
    if (static_cast<int>(i) != key && !flat.columns[i].autoNumber) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

ComplexTexts ReadComplexTexts(const std::shared_ptr<DatabaseState>& db, const Column& column) {
  ComplexTexts texts;
  if (column.storage.flatTable == 0) return texts;
  const CatalogEntry* entry = db->TableByPage(column.storage.flatTable);
  const TableDef flat =
      ReadTableDef(*db, column.storage.flatTable, entry ? entry->name : "(values of \"" + column.name + "\")", entry);
  const int key = KeyColumn(flat);
  const int value = ValueColumn(flat, column, key);
  if (key < 0 || value < 0) return texts;
  RowCursor rows(db, flat);
  std::string text;
  while (rows.Next()) {
    if (rows.IsNull(key) || rows.IsNull(value)) continue;
    text.clear();
    AppendCanonicalText(rows, value, text);
    std::string& joined = texts[static_cast<std::int32_t>(rows.AsInt64(key))];
    if (!joined.empty()) joined += "; ";
    joined += text;
  }
  return texts;
}

}  // namespace tablorn::access::detail
