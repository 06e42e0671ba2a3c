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

void AppendDate(std::string& out, const TDateTimeFields& f) {
  AppendPadded(out, f.year, 4);
  out += '-';
  AppendPadded(out, f.month, 2);
  out += '-';
  AppendPadded(out, f.day, 2);
}

void AppendTime(std::string& out, const TDateTimeFields& f) {
  AppendPadded(out, f.hour, 2);
  out += ':';
  AppendPadded(out, f.minute, 2);
  out += ':';
  AppendPadded(out, f.second, 2);
  if (f.millisecond != 0) {
    out += '.';
    AppendPadded(out, f.millisecond, 3);
  }
}

}  // namespace

bool IsDateTimeKind(TFieldType kind) { return kind == ftDate || kind == ftTime || kind == ftDateTime; }

void AppendMySqlDateTime(std::string& out, TFieldType kind, TDateTime value) {
  const TDateTimeFields f = DecodeDateTime(value);
  out += '\'';
  if (kind == ftTime) {
    AppendTime(out, f);
  } else {
    AppendDate(out, f);
    const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0 && f.millisecond == 0;
    if (kind == ftDateTime && !midnight) {
      out += ' ';
      AppendTime(out, f);
    }
  }
  out += '\'';
}

}  // namespace tablorn
