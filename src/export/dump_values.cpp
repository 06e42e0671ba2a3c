// The values of a dump as MySQL literals, exactly as the reader read them.
#include "export/dump_values.h"

#include <charconv>
#include <cmath>

#include "access/values.h"
#include "export/hex_digits.h"
#include "export/mysql_date.h"

namespace tablorn {
namespace {

void AppendHex(std::string& out, std::string_view bytes) {
  out += "0x";
  AppendHexDigits(out, bytes);
}

void AppendText(std::string& out, std::string_view text) {
  if (text.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    out += "_utf8mb4 ";
    AppendHex(out, text);
    return;
  }
  out += '\'';
  for (const char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
}

template <typename T>
void AppendShortest(std::string& out, T number) {
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void AppendCurrency(std::string& out, double value) {
  // Currency is a count of ten-thousandths; the nearest four-decimal text is the count.
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4).ptr;
  out.append(digits, end);
}

bool IsNumberText(std::string_view text) {
  if (text.empty()) return false;
  bool digit = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (!(c == '.' || (c == '-' && i == 0))) {
      return false;
    }
  }
  return digit;
}

}  // namespace

bool AppendDumpValue(std::string& out, const FieldValue& value, DumpValueKind kind) {
  switch (value.type) {
    case ValueType::kNull: out += "NULL"; return true;
    case ValueType::kEmpty:
      out += kind == DumpValueKind::kText || kind == DumpValueKind::kBytes ? "''" : "NULL";
      return true;
    case ValueType::kBoolean: out += value.boolean ? '1' : '0'; return true;
    // The reader's form: four decimals, as DECIMAL(19,4) holds them.
    case ValueType::kCurrency: access::AppendCurrencyText(out, value.integer); return true;
    case ValueType::kInteger:
      if (kind == DumpValueKind::kBoolean) {
        out += value.integer != 0 ? '1' : '0';
      } else {
        AppendShortest(out, value.integer);
      }
      return true;
    case ValueType::kDouble:
      if (!std::isfinite(value.real)) {
        out += "NULL";
        return false;
      }
      if (kind == DumpValueKind::kCurrency) {
        AppendCurrency(out, value.real);
      } else if (kind == DumpValueKind::kSingle) {
        // The shortest text of a float near its largest value reads, as the
        // double MySQL parses it into, above that value; the float's exact
        // double does not.
        const auto single = static_cast<float>(value.real);
        if (std::fabs(single) > 3.4e38f) {
          AppendShortest(out, static_cast<double>(single));
        } else {
          AppendShortest(out, single);
        }
      } else if (kind == DumpValueKind::kBoolean) {
        out += value.real != 0 ? '1' : '0';
      } else {
        AppendShortest(out, value.real);
      }
      return true;
    case ValueType::kDateTime: AppendMySqlDateTime(out, ftDateTime, value.DateTime()); return true;
    case ValueType::kText:
      if (kind == DumpValueKind::kDecimal && IsNumberText(value.bytes)) {
        out += value.bytes;
      } else {
        AppendText(out, value.bytes);
      }
      return true;
    case ValueType::kBytes:
      if (value.bytes.empty()) {
        out += "''";
      } else {
        AppendHex(out, value.bytes);
      }
      return true;
  }
  out += "NULL";
  return true;
}

}  // namespace tablorn
