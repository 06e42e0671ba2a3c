// A value of any column as the one canonical text the reader tools and tests compare.
#include <charconv>

#include "access/row_cursor.h"

namespace tablorn::access {
namespace {

void AppendHex(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
}

template <typename T>
void AppendNumber(std::string& out, T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

}  // namespace

void AppendCanonicalText(RowCursor& rows, int column, std::string& out) {
  if (rows.IsNull(column)) return;
  const Column& c = rows.Table().columns[static_cast<std::size_t>(column)];
  switch (ValueFormOf(c.kind)) {
    case ValueForm::kYesNo: out.push_back(rows.AsBool(column) ? '1' : '0'); return;
    case ValueForm::kWhole: AppendNumber(out, rows.AsInt64(column)); return;
    case ValueForm::kCurrency: AppendCurrencyText(out, rows.AsInt64(column)); return;
    case ValueForm::kSingle: AppendNumber(out, rows.AsSingle(column)); return;
    case ValueForm::kDouble: AppendNumber(out, rows.AsDouble(column)); return;
    case ValueForm::kDateTime: {
      const double days = rows.AsDouble(column);
      if (!AppendDateTimeText(out, days)) AppendNumber(out, days);
      return;
    }
    case ValueForm::kDecimal: AppendDecimalText(out, rows.AsDecimal(column)); return;
    case ValueForm::kExtendedDateTime: AppendExtendedDateTimeText(out, rows.AsExtendedDateTime(column)); return;
    case ValueForm::kText: out += rows.AsText(column); return;
    case ValueForm::kGuid: {
      const std::string_view bytes = rows.AsBytes(column);
      if (bytes.size() >= 16) {
        AppendGuidText(out, reinterpret_cast<const std::uint8_t*>(bytes.data()));
      } else {
        AppendHex(out, bytes);
      }
      return;
    }
    case ValueForm::kBytes: AppendHex(out, rows.AsBytes(column)); return;
  }
}

}  // namespace tablorn::access
