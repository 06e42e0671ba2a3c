// Which columns and rows of a result an export writes.
#pragma once

#include <string>
#include <vector>

#include "export/column_selection.h"
#include "ulib/codepage.h"

namespace tablorn {

class Field;
class RecordSource;
struct ColumnLists;
struct ExportSettings;

// What the export's lists say about one column; names are read in the
// given code page.
ColumnSelection SelectColumn(const Field& field, const ColumnLists& lists, const CodePage& codePage);
// The same, the lists read from their texts first.
ColumnSelection SelectColumn(const Field& field, const ExportSettings& settings, const CodePage& codePage);

// What the lists of one export say about every column of its open record
// source, and the row filter on the current row.
class ColumnPlan {
 public:
  ColumnPlan(const RecordSource& source, const ColumnLists& lists, const CodePage& codePage);

  const std::vector<ColumnSelection>& Columns() const { return columns_; }

  // ExportRow: false when a column named by the length0 list has the empty
  // text on the current row. Every column counts, exported or not.
  bool ExportRow() const;

 private:
  std::vector<ColumnSelection> columns_;
  bool anyLength0_ = false;
};

}  // namespace tablorn
