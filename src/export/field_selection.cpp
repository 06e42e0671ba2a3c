#include "app/tablorn.h"
#include "source/field.h"
#include "source/query.h"
#include "ulib/field_list.h"
#include "ulib/names.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

bool IsExportableKind(TFieldType kind) {
  return (kind >= ftString && kind <= ftMemo) || (kind >= ftFixedChar && kind <= ftLargeint) || kind == ftGuid ||
         kind == ftTimeStamp || kind == ftFixedWideChar;
}

}  // namespace

bool TTablorn::ExportField(const Field& field) {
  return IsExportableKind(field.DataType()) && IsFieldInRange(field.FieldNo(), field.FieldName(), pFields);
}

bool TTablorn::IsInKeys(const Field& field) { return IsFieldInRange(field.FieldNo(), field.FieldName(), pKeys); }

bool TTablorn::ExportRow() {
  if (pLength0.empty()) return true;
  for (int k = 0; k < FQuery->FieldCount(); ++k) {
    if (!FColumns[k].length0) continue;
    FScratch.clear();
    FQuery->Fields(k).AppendAsString(FScratch);
    if (FScratch.empty()) return false;
  }
  return true;
}

void TTablorn::PlanColumns() {
  FColumns.assign(FQuery->FieldCount(), ColumnSelection{});
  for (int k = 0; k < FQuery->FieldCount(); ++k) {
    const Field& field = FQuery->Fields(k);
    ColumnSelection& plan = FColumns[k];
    plan.exported = ExportField(field);
    plan.key = IsInKeys(field);
    plan.length0 = IsFieldInRange(field.FieldNo(), field.FieldName(), pLength0);
    plan.null = IsFieldInRange(field.FieldNo(), field.FieldName(), pNull);
    plan.bools = IsFieldInRange(field.FieldNo(), field.FieldName(), pBools);
    plan.nr12 = !pNr12.empty() && SameTextAscii(pNr12, field.FieldName());
    plan.name = StrFieldName(field.FieldName());
  }
}

}  // namespace tablorn
