// Writing date and time values as ISO 8601 texts and MySQL literals.
#include "export/mysql_date.h"

#include <charconv>

namespace tablorn {
namespace {

// A number with at least `width` digits, zero-padded.
void AppendPadded(std::string& out, int value, int width) {
  char digits[16];
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (int pad = width - static_cast<int>(end - digits); pad > 0; --pad) out += '0';
  out.append(digits, static_cast<size_t>(end - digits));
}

// Three numbers joined by `separator`: the first with at least
// `firstWidth` digits, the others with two.
void AppendTriple(std::string& out, int first, int firstWidth, char separator, int second, int third) {
  AppendPadded(out, first, firstWidth);
  out += separator;
  AppendPadded(out, second, 2);
  out += separator;
  AppendPadded(out, third, 2);
}

void AppendTime(std::string& out, const TDateTimeFields& f) {
  AppendTriple(out, f.hour, 2, ':', f.minute, f.second);
  if (f.millisecond != 0) {
    out += '.';
    AppendPadded(out, f.millisecond, 3);
  }
}

}  // namespace

bool IsDateTimeKind(TFieldType kind) { return kind == ftDate || kind == ftTime || kind == ftDateTime; }

void AppendMySqlDateTimeText(std::string& out, TFieldType kind, TDateTime value) {
  const TDateTimeFields f = DecodeDateTime(value);
  if (kind == ftTime) {
    AppendTime(out, f);
  } else {
    AppendTriple(out, f.year, 4, '-', f.month, f.day);
    const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0 && f.millisecond == 0;
    if (!midnight) {  // a date column's value with a time keeps it
      out += ' ';
      AppendTime(out, f);
    }
  }
}

void AppendMySqlDateTime(std::string& out, TFieldType kind, TDateTime value) {
  out += '\'';
  AppendMySqlDateTimeText(out, kind, value);
  out += '\'';
}

}  // namespace tablorn
