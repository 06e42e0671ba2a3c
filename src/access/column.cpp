// Looking up a table's columns by name.
#include "access/column.h"

#include "ulib/text.h"

namespace tablorn::access {

int TableDef::ColumnIndex(std::string_view columnName) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == columnName) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (SameTextAscii(columns[i].name, columnName)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tablorn::access
