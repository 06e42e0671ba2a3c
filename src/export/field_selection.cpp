// Which columns and rows of a result an export writes.
#include "export/field_selection.h"

#include "export/export_plan.h"
#include "export/names.h"
#include "records/field.h"
#include "records/field_type.h"
#include "records/record_source.h"
#include "ulib/text.h"

namespace tablorn {

namespace {

// The kinds a writer puts out at all; long Unicode text, variants and the
// kinds no record source produces are left out whatever the lists say.
bool IsExportableKind(TFieldType kind) {
  return (kind >= ftString && kind <= ftMemo) || (kind >= ftFixedChar && kind <= ftLargeint) || kind == ftGuid ||
         kind == ftFixedWideChar;
}

}  // namespace

ColumnSelection SelectColumn(const Field& field, const ColumnLists& lists, const CodePage& codePage) {
  const int32_t number = field.FieldNo();
  const std::string& name = field.FieldName();
  ColumnSelection column;
  column.field = &field;
  column.exported = IsExportableKind(field.DataType()) && lists.fields.Contains(number, name, codePage);
  column.key = lists.keys.Contains(number, name, codePage);
  // An empty length0 list lets every row pass without reading any column.
  column.length0 = !lists.length0.Text().empty() && lists.length0.Contains(number, name, codePage);
  column.null = lists.null.Contains(number, name, codePage);
  column.bools = lists.bools.Contains(number, name, codePage);
  column.nr12 = !lists.nr12.empty() && SameTextAscii(lists.nr12, name);
  return column;
}

ColumnSelection SelectColumn(const Field& field, const ExportSettings& settings, const CodePage& codePage) {
  return SelectColumn(field, ColumnListsOf(settings), codePage);
}

ColumnPlan::ColumnPlan(const RecordSource& source, const ColumnLists& lists, const CodePage& codePage) {
  const int count = source.FieldCount();
  columns_.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    columns_.push_back(SelectColumn(source.Fields(k), lists, codePage));
    anyLength0_ = anyLength0_ || columns_.back().length0;
  }
}

bool ColumnPlan::ExportRow() const {
  if (!anyLength0_) return true;
  for (const ColumnSelection& column : columns_) {
    if (column.length0 && column.field->Value().IsBlank()) return false;
  }
  return true;
}

}  // namespace tablorn
