// Writing a field's value as SQL: numbers, Yes/No, dates, hex literals and escaped texts.
#include "export/quote_field.h"

#include <string_view>

#include "export/column_selection.h"
#include "export/escape.h"
#include "export/field_selection.h"
#include "export/hex_digits.h"
#include "export/locale_text.h"
#include "export/mysql_date.h"
#include "export/nr12.h"
#include "format/number_text.h"
#include "format/regional_settings.h"
#include "records/field.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

bool IsNumericKind(TFieldType kind) {
  switch (kind) {
    // clang-format off
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftAutoInc: case ftLargeint:
      return true;
    default:
      return false;
      // clang-format on
  }
}

// Appends the escaped text as a string literal. The engine leaves a text of
// digits bare, which would load 007 into a text column as 7, and gives an
// empty text as nothing, which would leave an empty slot in the tuple: a
// result that is not quoted gets double quotes. A quoted result begins with
// its quote; a bare one never does.
//
// The engine leaves backslash sequences alone, so a backslash in the data
// would start a MySQL escape: the path C:\new would load as "C:", a line
// feed and "ew". With `protect`, every backslash is doubled and NUL written
// as \0 in the same pass, which keeps the bytes of the value.
void AppendEscapedText(std::string& out, std::string_view text, const CodePage& codePage, bool protect) {
  const size_t start = out.size();
  AppendSimpleEscapeStr(out, text, protect ? esSqlValue | esProtectBackslash : esSqlValue, kNoLengthLimit, codePage);
  if (out.size() == start || (out[start] != '"' && out[start] != '\'')) {
    out.insert(start, 1, '"');
    out += '"';
  }
}

// Binary values as a hexadecimal literal: trimming, the quote pairs and the
// line-end rules of the text path would change their bytes.
void AppendHexLiteral(std::string& out, std::string_view bytes) {
  out += "0x";
  AppendHexDigits(out, bytes);
}

}  // namespace

// The value's text before the rules below: texts trimmed, binary values as
// they are, Yes/No as True or False, and the locale's text of a number that
// no numeric column holds.
std::string_view ValueQuoter::TextOf(const FieldValue& value, TFieldType kind) {
  switch (value.type) {
    case ValueType::kText: return Trim(value.bytes);
    case ValueType::kBytes: return value.bytes;
    case ValueType::kBoolean: return value.boolean ? "True" : "False";
    case ValueType::kInteger:
    case ValueType::kDouble:
    case ValueType::kCurrency:
    case ValueType::kDateTime:
      text_.clear();
      localeText_.Append(text_, value, kind);
      return text_;
    case ValueType::kNull:
    case ValueType::kEmpty: break;
  }
  return {};
}

void ValueQuoter::Append(std::string& out, const Field& field, const ColumnSelection& column) {
  const FieldValue value = field.Value();
  const TFieldType kind = field.DataType();
  if (value.IsNull()) {
    out += "NULL";
    return;
  }
  if (IsDateTimeKind(kind)) {
    // The locale's date picture is no date MySQL reads.
    AppendMySqlDateTime(out, kind, value.type == ValueType::kDateTime ? value.DateTime() : 0);
    return;
  }
  if (value.type == ValueType::kBoolean) {
    // MySQL's truth literals load as 1 and 0 into numeric and BOOLEAN
    // columns in every SQL mode; the text 'True' is refused by strict mode
    // and loads as 0 without it.
    if (column.bools) {
      out += value.boolean ? '1' : '0';
    } else {
      out += value.boolean ? "TRUE" : "FALSE";
    }
    return;
  }
  if (IsNumericKind(kind)) {
    // Written with a decimal point whatever the locale: a comma would split
    // the value tuple.
    switch (value.type) {
      case ValueType::kInteger: AppendIntToStr(out, value.integer); return;
      case ValueType::kDouble: AppendFloatToStr(out, value.real, '.'); return;
      case ValueType::kCurrency: AppendCurrencyText(out, value.integer, '.'); return;  // all its digits
      default: break;
    }
    // A value without content: NULL where the column is listed, else nothing.
    if (column.null) out += "NULL";
    return;
  }
  const std::string_view text = TextOf(value, kind);
  if (text.empty() && column.null) {
    out += "NULL";
    return;
  }
  if (column.bools && (text == "True" || text == "False")) {
    out += text == "True" ? '1' : '0';
    return;
  }
  if (IsBinaryKind(kind)) {
    if (text.empty()) {
      out += "\"\"";
    } else {
      AppendHexLiteral(out, text);
    }
    return;
  }
  if (column.nr12) {
    AppendEscapedText(out, ShortenNr12(text, regional_.codePage), regional_.codePage, false);
    return;
  }
  AppendEscapedText(out, text, regional_.codePage, true);
}

std::string QuoteField(const Field& field, const ExportSettings& settings, const RegionalSettings& regional) {
  std::string out;
  ValueQuoter(regional).Append(out, field, SelectColumn(field, settings, regional.codePage));
  return out;
}

}  // namespace tablorn
