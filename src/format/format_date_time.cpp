// Formatting date-time values with the picture language of the regional settings.
#include "format/format_date_time.h"

#include <algorithm>

#include "format/format_settings.h"
#include "ulib/chars.h"
#include "ulib/codepage.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace detail {

static bool MatchesAt(std::string_view format, size_t i, std::string_view word) {
  return format.size() - i >= word.size() && SameTextAscii(format.substr(i, word.size()), word);
}

// The AM/PM marker the format holds at i, if any: "AM/PM", "AMPM" or "A/P".
size_t AmPmLength(std::string_view format, size_t i) {
  if (MatchesAt(format, i, "am/pm")) return 5;
  if (MatchesAt(format, i, "ampm")) return 4;
  if (MatchesAt(format, i, "a/p")) return 3;
  return 0;
}

// Whether the hours go on the 12-hour clock: an AM/PM marker outside quotes.
bool UsesTwelveHours(std::string_view format) {
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      const size_t close = format.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if ((c == 'a' || c == 'A') && AmPmLength(format, i) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace detail

namespace {

using detail::AmPmLength;
using detail::UsesTwelveHours;

constexpr size_t kMaxChars = 255;
constexpr int kMaxLevel = 2;  // expansions nest at most this deep

// Appends pieces while the result stays within kMaxChars characters; a piece
// that would pass the limit is left out whole.
struct Output {
  std::string& text;
  bool utf8;
  size_t chars = 0;

  void Put(std::string_view piece) { Add(piece, CharCount(piece, utf8)); }
  void PutAscii(std::string_view piece) { Add(piece, piece.size()); }

  // Out of line: inlined into every token it only makes the dispatch heavier.
  [[gnu::noinline]] void PutNumber(int value, int minDigits) {
    char buffer[16];
    char* end = buffer + sizeof buffer;
    char* p = end;
    const bool negative = value < 0;
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (end - p < minDigits) *--p = '0';
    if (negative) *--p = '-';
    PutAscii(std::string_view(p, static_cast<size_t>(end - p)));
  }

 private:
  void Add(std::string_view piece, size_t count) {
    if (chars + count > kMaxChars) return;
    chars += count;
    text.append(piece);
  }
};

struct Context {
  const TDateTimeFields& fields;
  const TFormatSettings& settings;
  Output& out;
};

// How a format is processed: its expansion level, whether m means minutes
// there, and whether an enclosing format asked for the 12-hour clock.
struct Level {
  int depth = 0;
  bool timeContext = false;
  bool twelveHours = false;
};

void Expand(Context& ctx, std::string_view format, Level level);

void ExpandDate(Context& ctx, std::string_view format, Level level) {
  Expand(ctx, format, {level.depth + 1, false, level.twelveHours});
}

void ExpandTime(Context& ctx, std::string_view format, Level level) {
  Expand(ctx, format, {level.depth + 1, true, level.twelveHours});
}

// One function per picture token; `count` is how often its letter repeats.

// c: the short date, and the long time unless it is midnight.
void PutDateTime(Context& ctx, Level level) {
  ExpandDate(ctx, ctx.settings.ShortDateFormat, level);
  const TDateTimeFields& f = ctx.fields;
  if (f.hour != 0 || f.minute != 0 || f.second != 0) {
    ctx.out.PutAscii(" ");
    ExpandTime(ctx, ctx.settings.LongTimeFormat, level);
  }
}

// f: the short date and the long time.
void PutFullDateTime(Context& ctx, Level level) {
  ExpandDate(ctx, ctx.settings.ShortDateFormat, level);
  ctx.out.PutAscii(" ");
  ExpandTime(ctx, ctx.settings.LongTimeFormat, level);
}

// d, dd: the day; ddd, dddd: its name; ddddd, dddddd: the short or long date.
void PutDay(Context& ctx, size_t count, Level level) {
  const TDateTimeFields& f = ctx.fields;
  const TFormatSettings& s = ctx.settings;
  switch (count) {
    case 1:
    case 2: ctx.out.PutNumber(f.day, static_cast<int>(count)); break;
    case 3: ctx.out.Put(s.ShortDayNames[static_cast<size_t>(f.dayOfWeek - 1)]); break;
    case 4: ctx.out.Put(s.LongDayNames[static_cast<size_t>(f.dayOfWeek - 1)]); break;
    case 5: ExpandDate(ctx, s.ShortDateFormat, level); break;
    default: ExpandDate(ctx, s.LongDateFormat, level); break;
  }
}

// h, hh: the hour, on the 12-hour clock when the format asks for it.
void PutHour(Context& ctx, size_t count, Level level) {
  int hour = ctx.fields.hour;
  if (level.twelveHours) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  ctx.out.PutNumber(hour, count >= 2 ? 2 : 1);
}

// m: minutes right after an hour or inside a time format; else the month,
// as a number (m, mm) or a name (mmm, mmmm).
void PutMonthOrMinute(Context& ctx, size_t count, Level level, char previous) {
  const TDateTimeFields& f = ctx.fields;
  if (previous == 'h' || level.timeContext) {
    ctx.out.PutNumber(f.minute, count >= 2 ? 2 : 1);
  } else if (count <= 2) {
    ctx.out.PutNumber(f.month, static_cast<int>(count));
  } else if (count == 3) {
    ctx.out.Put(ctx.settings.ShortMonthNames[static_cast<size_t>(f.month - 1)]);
  } else {
    ctx.out.Put(ctx.settings.LongMonthNames[static_cast<size_t>(f.month - 1)]);
  }
}

// y, yy: two digits of the year; yyy and more: four.
void PutYear(Context& ctx, size_t count) {
  const int year = ctx.fields.year;
  if (count <= 2) {
    ctx.out.PutNumber((year % 100 + 100) % 100, 2);
  } else {
    ctx.out.PutNumber(year, 4);
  }
}

void PutToken(Context& ctx, char letter, size_t count, Level level, char previous) {
  const TDateTimeFields& f = ctx.fields;
  const int width = count >= 2 ? 2 : 1;
  switch (letter) {
    case 'c': PutDateTime(ctx, level); break;
    case 'd': PutDay(ctx, count, level); break;
    case 'f': PutFullDateTime(ctx, level); break;
    case 'h': PutHour(ctx, count, level); break;
    case 'm': PutMonthOrMinute(ctx, count, level, previous); break;
    case 'n': ctx.out.PutNumber(f.minute, width); break;
    case 's': ctx.out.PutNumber(f.second, width); break;
    case 't': ExpandTime(ctx, count == 1 ? ctx.settings.ShortTimeFormat : ctx.settings.LongTimeFormat, level); break;
    case 'y': PutYear(ctx, count); break;
    case 'z': ctx.out.PutNumber(f.millisecond, count >= 2 ? 3 : 1); break;
    default: break;
  }
}

// The AM/PM marker at i: "AM/PM" and "A/P" in the format's own letters,
// "AMPM" as the settings give it. Returns its length.
size_t PutAmPm(Context& ctx, std::string_view format, size_t i) {
  const size_t length = AmPmLength(format, i);
  const bool pm = ctx.fields.hour >= 12;
  switch (length) {
    case 4: ctx.out.Put(pm ? ctx.settings.TimePMString : ctx.settings.TimeAMString); break;
    case 5: ctx.out.PutAscii(format.substr(pm ? i + 3 : i, 2)); break;
    case 3: ctx.out.PutAscii(format.substr(pm ? i + 2 : i, 1)); break;
    default: throw Error("Illegal character in format string");
  }
  return length;
}

// A quoted literal at i, written without its quotes. Returns where the
// format goes on.
size_t PutQuoted(Context& ctx, std::string_view format, size_t i) {
  const size_t close = format.find(format[i], i + 1);
  const size_t end = close == std::string_view::npos ? format.size() : close;
  ctx.out.Put(format.substr(i + 1, end - i - 1));
  return close == std::string_view::npos ? format.size() : close + 1;
}

// A run of one token letter at i, in either case. Returns its end.
size_t PutTokenRun(Context& ctx, std::string_view format, size_t i, Level level, char& previous) {
  const char letter = static_cast<char>(format[i] | 0x20);
  size_t end = i + 1;
  while (end < format.size() && LowerAscii(format[end]) == letter) ++end;
  PutToken(ctx, letter, end - i, level, previous);
  previous = letter;
  return end;
}

// Writes what the format holds at i and returns where it goes on;
// `previous` is the last letter token, or ' ' after blanks.
size_t ExpandAt(Context& ctx, std::string_view format, size_t i, Level level, char& previous) {
  const char c = format[i];
  switch (c) {
    case '"':
    case '\'': return PutQuoted(ctx, format, i);
    case '/': ctx.out.Put(ctx.settings.DateSeparator); return i + 1;
    case ':': ctx.out.Put(ctx.settings.TimeSeparator); return i + 1;
    case ' ': {
      const size_t end = std::min(format.find_first_not_of(' ', i), format.size());
      ctx.out.PutAscii(format.substr(i, end - i));
      previous = ' ';
      return end;
    }
    // clang-format off
    case 'a': case 'A':
      return i + PutAmPm(ctx, format, i);
    case 'c': case 'C': case 'd': case 'D': case 'f': case 'F': case 'h': case 'H': case 'm': case 'M':
    case 'n': case 'N': case 's': case 'S': case 't': case 'T': case 'y': case 'Y': case 'z': case 'Z':
      return PutTokenRun(ctx, format, i, level, previous);
    // clang-format on
    default: {
      const size_t length = CharLen(format, i, ctx.out.utf8);
      ctx.out.Put(format.substr(i, length));
      return i + length;
    }
  }
}

void Expand(Context& ctx, std::string_view format, Level level) {
  if (level.depth >= kMaxLevel) return;
  if (format.empty()) format = "c";
  // A marker holds for the whole text of its format, expansions included.
  level.twelveHours = level.twelveHours || UsesTwelveHours(format);
  char previous = 0;
  for (size_t i = 0; i < format.size();) i = ExpandAt(ctx, format, i, level, previous);
}

}  // namespace

namespace {

void Format(std::string& out, std::string_view format, TDateTime value, const TFormatSettings& settings, bool utf8) {
  const TDateTimeFields fields = DecodeDateTime(value);
  const size_t start = out.size();
  Output output{out, utf8};
  Context ctx{fields, settings, output};
  try {
    Expand(ctx, format, Level{});
  } catch (...) {
    out.resize(start);  // no half-formatted text left behind
    throw;
  }
}

}  // namespace

void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime value,
                          const RegionalSettings& regional) {
  Format(out, format, value, regional.format, regional.codePage.mode == TextMode::Utf8);
}

std::string FormatDateTime(std::string_view format, TDateTime value, const RegionalSettings& regional) {
  std::string out;
  AppendFormatDateTime(out, format, value, regional);
  return out;
}

std::string DateToStr(TDateTime value, const RegionalSettings& regional) {
  return FormatDateTime("ddddd", value, regional);
}

std::string DateTimeToStr(TDateTime value, const RegionalSettings& regional) {
  return FormatDateTime("c", value, regional);
}

}  // namespace tablorn
