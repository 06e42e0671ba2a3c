// Date and time pictures of Format: d dd ddd dddd ddddd dddddd w ww m mm
// mmm mmmm q y yy yyyy h hh n nn s ss ttttt c AM/PM am/pm A/P a/p AMPM.
#include <cctype>
#include <charconv>

#include "engine/date_math.h"
#include "engine/format_function.h"
#include "engine/value_text.h"
#include "format/format_date_time.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

void Number(std::string& out, int64_t v, int width) {
  char digits[24];
  const auto length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
  if (length < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - length, '0');
  out.append(digits, length);
}

// The AM/PM marker at the start of `s`, if any, and its length.
size_t AmPmLength(std::string_view s) {
  for (const std::string_view marker : {"am/pm", "ampm", "a/p"}) {
    if (SameTextAscii(s.substr(0, marker.size()), marker)) return marker.size();
  }
  return 0;
}

bool HasAmPm(std::string_view picture) {
  bool quoted = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '"') quoted = !quoted;
    if (!quoted && AmPmLength(picture.substr(i)) > 0) return true;
  }
  return false;
}

struct DateContext {
  TDateTime value;
  TDateTimeFields f;
  int firstDay, firstWeek;
  bool twelveHour;
  const RegionalSettings& regional;
};

// Writes the token of `run` letters `c` at picture position i.
void Token(std::string& out, const DateContext& d, char c, size_t run, bool minute) {
  const TFormatSettings& fs = d.regional.format;
  const int hour = d.twelveHour ? (d.f.hour % 12 == 0 ? 12 : d.f.hour % 12) : d.f.hour;
  switch (c) {
    case 'd':
      if (run <= 2) Number(out, d.f.day, static_cast<int>(run));
      else if (run == 3) out += fs.ShortDayNames[static_cast<size_t>(d.f.dayOfWeek - 1)];
      else if (run == 4) out += fs.LongDayNames[static_cast<size_t>(d.f.dayOfWeek - 1)];
      else if (run == 5) AppendFormatDateTime(out, fs.ShortDateFormat, d.value, d.regional);
      else AppendFormatDateTime(out, fs.LongDateFormat, d.value, d.regional);
      break;
    case 'w':
      Number(out, PartOf(run == 1 ? Interval::kWeekday : Interval::kWeek, d.value, d.firstDay, d.firstWeek), 1);
      break;
    case 'm':
      if (minute && run <= 2) Number(out, d.f.minute, static_cast<int>(run));
      else if (run <= 2) Number(out, d.f.month, static_cast<int>(run));
      else if (run == 3) out += fs.ShortMonthNames[static_cast<size_t>(d.f.month - 1)];
      else out += fs.LongMonthNames[static_cast<size_t>(d.f.month - 1)];
      break;
    case 'q': Number(out, (d.f.month - 1) / 3 + 1, 1); break;
    case 'y':
      if (run == 1) Number(out, PartOf(Interval::kDayOfYear, d.value, 1, 1), 1);
      else if (run <= 3) Number(out, d.f.year % 100, 2);
      else Number(out, d.f.year, 4);
      break;
    case 'h': Number(out, hour, run >= 2 ? 2 : 1); break;
    case 'n': Number(out, d.f.minute, run >= 2 ? 2 : 1); break;
    case 's': Number(out, d.f.second, run >= 2 ? 2 : 1); break;
    case 't': AppendFormatDateTime(out, fs.LongTimeFormat, d.value, d.regional); break;
    case 'c': AppendDateText(out, d.value, d.regional); break;
    default: break;
  }
}

}  // namespace

std::string FormatDatePicture(TDateTime value, std::string_view picture, int firstDayOfWeek, int firstWeekOfYear,
                              const RegionalSettings& regional) {
  const TFormatSettings& fs = regional.format;
  const DateContext d{value, DecodeDateTime(value), firstDayOfWeek, firstWeekOfYear, HasAmPm(picture), regional};
  std::string out;
  char previous = 0;
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      const size_t end = picture.find('"', i + 1);
      out += picture.substr(i + 1, (end == std::string_view::npos ? picture.size() : end) - i - 1);
      i = end == std::string_view::npos ? picture.size() : end + 1;
    } else if (c == '\\') {
      if (i + 1 < picture.size()) out += picture[i + 1];
      i += 2;
    } else if (c == ':' || c == '/') {
      out += c == ':' ? fs.TimeSeparator : fs.DateSeparator;
      ++i;
    } else if (const size_t ampm = AmPmLength(picture.substr(i))) {
      const bool pm = d.f.hour >= 12;
      if (ampm == 4) {
        out += pm ? fs.TimePMString : fs.TimeAMString;
      } else {
        const std::string_view marker = picture.substr(i, ampm);
        out += pm ? marker.substr(marker.find('/') + 1) : marker.substr(0, marker.find('/'));
      }
      i += ampm;
    } else if (std::string_view("dwmqyhnstc").find(lower) != std::string_view::npos) {
      size_t run = 1;
      while (i + run < picture.size() && std::tolower(static_cast<unsigned char>(picture[i + run])) == lower) ++run;
      if (lower == 't' && run != 5) {
        out.append(picture.substr(i, run));
      } else {
        Token(out, d, lower, run, previous == 'h');
        previous = lower;
      }
      i += run;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace tablorn::engine::detail
