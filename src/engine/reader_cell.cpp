// One value of a reader row as the engine holds it.
#include "engine/reader_cell.h"

#include <charconv>
#include <cstdlib>

#include "access/values.h"
#include "engine/column_types.h"

namespace tablorn::engine::detail {
namespace {

Cell Text(std::string_view text) { return Cell{Cell::Type::kText, 0, 0, text}; }
Cell Blob(std::string_view bytes) { return Cell{Cell::Type::kBlob, 0, 0, bytes}; }
Cell Integer(int64_t value) { return Cell{Cell::Type::kInteger, value, 0, {}}; }
Cell Real(double value) { return Cell{Cell::Type::kReal, 0, value, {}}; }

}  // namespace

bool IsKeyKind(access::ColumnKind kind) { return ColumnTypeOf(kind).storage != SqliteType::kBlob; }

Cell ReadCell(access::RowCursor& rows, const access::Column& column, int index, std::string& scratch) {
  using access::ValueForm;
  if (rows.IsNull(index)) return Cell{};
  switch (access::ValueFormOf(column.kind)) {
    case ValueForm::kYesNo: return Integer(rows.AsBool(index) ? -1 : 0);
    case ValueForm::kWhole: return Integer(rows.AsInt64(index));
    case ValueForm::kCurrency: return Integer(rows.AsInt64(index));  // ten-thousandths
    case ValueForm::kSingle:
    case ValueForm::kDouble:
    case ValueForm::kDateTime: return Real(rows.AsDouble(index));
    case ValueForm::kDecimal:
      scratch.clear();
      access::AppendDecimalText(scratch, rows.AsDecimal(index));
      return Text(scratch);
    case ValueForm::kText: return Text(rows.AsText(index));
    case ValueForm::kGuid: {
      const std::string_view bytes = rows.AsBytes(index);
      scratch.clear();
      if (bytes.size() < 16) return Blob(bytes);
      access::AppendGuidText(scratch, reinterpret_cast<const uint8_t*>(bytes.data()));
      return Text(scratch);
    }
    case ValueForm::kExtendedDateTime:
      scratch.clear();
      access::AppendExtendedDateTimeText(scratch, rows.AsExtendedDateTime(index));
      return Text(scratch);
    case ValueForm::kBytes: return Blob(rows.AsBytes(index));
  }
  return Cell{};
}

}  // namespace tablorn::engine::detail
