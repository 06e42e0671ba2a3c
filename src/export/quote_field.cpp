#include "export/quote_field.h"

#include <string_view>

#include "export/column_selection.h"
#include "export/field_selection.h"
#include "export/mysql_date.h"
#include "export/nr12.h"
#include "records/field.h"
#include "export/escape.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

bool IsNumericKind(TFieldType kind) {
  switch (kind) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftAutoInc: case ftLargeint:
      return true;
    default:
      return false;
  }
}

bool IsBinaryKind(TFieldType kind) { return kind == ftBlob || kind == ftBytes || kind == ftVarBytes; }

// The engine leaves backslash sequences alone, so a backslash in the data
// would start a MySQL escape: the path C:\new would load as "C:", a line
// feed and "ew". Doubling every backslash and writing NUL as \0 keeps the
// bytes of the value.
std::string_view ProtectBackslashes(std::string_view text, std::string& buffer) {
  if (text.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos) return text;
  buffer.clear();
  for (char c : text) {
    if (c == '\\') {
      buffer += "\\\\";
    } else if (c == '\0') {
      buffer += "\\0";
    } else {
      buffer += c;
    }
  }
  return buffer;
}

// Appends the escaped text as a string literal. The engine leaves a text of
// digits bare, which would load 007 into a text column as 7, and gives an
// empty text as nothing, which would leave an empty slot in the tuple: a
// result that is not quoted gets double quotes. A quoted result begins with
// its quote; a bare one never does.
void AppendEscapedText(std::string& out, std::string_view text) {
  const size_t start = out.size();
  AppendSimpleEscapeStr(out, text, esSqlValue, kNoLengthLimit);
  if (out.size() == start || (out[start] != '"' && out[start] != '\'')) {
    out.insert(start, 1, '"');
    out += '"';
  }
}

// Binary values as a hexadecimal literal: trimming, the quote pairs and the
// line-end rules of the text path would change their bytes.
void AppendHexLiteral(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.reserve(out.size() + 2 + 2 * bytes.size());
  out += "0x";
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
}

}  // namespace

void ValueQuoter::Append(std::string& out, const Field& field, const ColumnSelection& column) {
  if (field.IsNull()) {
    out += "NULL";
    return;
  }
  if (IsDateTimeKind(field.DataType())) {
    // The locale's date picture is no date MySQL reads.
    AppendMySqlDateTime(out, field.DataType(), field.AsDateTime());
    return;
  }
  text_.clear();
  field.AppendAsString(text_);
  const bool binary = IsBinaryKind(field.DataType());
  const std::string_view text = binary ? std::string_view(text_) : Trim(text_);
  if (text.empty() && column.null) {
    out += "NULL";
    return;
  }
  if (column.bools && (text == "True" || text == "False")) {
    out += text == "True" ? '1' : '0';
    return;
  }
  if (IsNumericKind(field.DataType())) {
    // A comma decimal separator would split the value tuple.
    for (char c : text) out += c == ',' ? '.' : c;
    return;
  }
  if (binary) {
    if (text.empty()) {
      out += "\"\"";
    } else {
      AppendHexLiteral(out, text);
    }
    return;
  }
  if (column.nr12) {
    AppendEscapedText(out, ShortenNr12(text));
    return;
  }
  AppendEscapedText(out, ProtectBackslashes(text, escaped_));
}

std::string QuoteField(const Field& field, const ExportSettings& settings) {
  std::string out;
  ValueQuoter().Append(out, field, SelectColumn(field, settings));
  return out;
}

}  // namespace tablorn
