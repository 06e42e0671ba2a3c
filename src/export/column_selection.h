// What the field lists say about one column of a result.
#pragma once

#include <string>

namespace tablorn {

class Field;

// What the field lists say about one result-set column. The lists do not
// change during an export and a column's number, name and kind do not
// either, so the writers decide this once per export instead of per row.
struct ColumnSelection {
  const Field* field = nullptr;
  bool exported = false;  // of an exportable kind and in the fields list
  bool key = false;       // in the keys list
  bool length0 = false;   // must not be empty for the row to be written
  bool null = false;      // empty text becomes NULL
  bool bools = false;     // True/False become 1/0
  bool nr12 = false;      // shortened to 12 identifier characters
};

}  // namespace tablorn
