#include "export/field_selection.h"

#include "export/export_settings.h"
#include "records/field.h"
#include "records/record_source.h"
#include "export/field_list.h"
#include "export/names.h"
#include "ulib/text.h"

namespace tablorn {

bool IsExportableKind(TFieldType kind) {
  return (kind >= ftString && kind <= ftMemo) || (kind >= ftFixedChar && kind <= ftLargeint) || kind == ftGuid ||
         kind == ftFixedWideChar;
}

bool ExportField(const Field& field, std::string_view fields) {
  return IsExportableKind(field.DataType()) && IsFieldInRange(field.FieldNo(), field.FieldName(), fields);
}

bool IsInKeys(const Field& field, std::string_view keys) {
  return IsFieldInRange(field.FieldNo(), field.FieldName(), keys);
}

ColumnSelection SelectColumn(const Field& field, const ExportSettings& settings) {
  ColumnSelection column;
  column.field = &field;
  column.exported = ExportField(field, settings.pFields);
  column.key = IsInKeys(field, settings.pKeys);
  // An empty pLength0 lets every row pass without reading any column.
  column.length0 =
      !settings.pLength0.empty() && IsFieldInRange(field.FieldNo(), field.FieldName(), settings.pLength0);
  column.null = IsFieldInRange(field.FieldNo(), field.FieldName(), settings.pNull);
  column.bools = IsFieldInRange(field.FieldNo(), field.FieldName(), settings.pBools);
  column.nr12 = !settings.pNr12.empty() && SameTextAscii(settings.pNr12, field.FieldName());
  column.name = StrFieldName(field.FieldName());
  return column;
}

ColumnPlan::ColumnPlan(const RecordSource& source, const ExportSettings& settings) {
  const int count = source.FieldCount();
  columns_.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    columns_.push_back(SelectColumn(source.Fields(k), settings));
    anyLength0_ = anyLength0_ || columns_.back().length0;
  }
}

bool ColumnPlan::ExportRow(std::string& scratch) const {
  if (!anyLength0_) return true;
  for (const ColumnSelection& column : columns_) {
    if (!column.length0) continue;
    scratch.clear();
    column.field->AppendAsString(scratch);
    if (scratch.empty()) return false;
  }
  return true;
}

}  // namespace tablorn
