#include "format/format_date_time.h"

#include "format/char_length.h"
#include "format/format_settings.h"
#include "ulib/codepage.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

constexpr size_t kMaxChars = 255;
constexpr int kMaxLevel = 2;  // expansions nest at most this deep

// Appends pieces while the result stays within kMaxChars characters; a piece
// that would pass the limit is left out whole.
struct Output {
  std::string& text;
  bool utf8;
  size_t chars = 0;

  void Put(std::string_view piece) { Add(piece, CountChars(piece, utf8)); }
  void PutAscii(std::string_view piece) { Add(piece, piece.size()); }

  void PutNumber(int value, int minDigits) {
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

bool MatchesAt(std::string_view format, size_t i, std::string_view word) {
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

bool IsTokenLetter(char lower) {
  switch (lower) {
    case 'c': case 'd': case 'f': case 'h': case 'm': case 'n': case 's': case 't': case 'y': case 'z':
      return true;
    default:
      return false;
  }
}

void Expand(Context& ctx, std::string_view format, Level level);

void ExpandDate(Context& ctx, std::string_view format, Level level) {
  Expand(ctx, format, {level.depth + 1, false, level.twelveHours});
}

void ExpandTime(Context& ctx, std::string_view format, Level level) {
  Expand(ctx, format, {level.depth + 1, true, level.twelveHours});
}

void Expand(Context& ctx, std::string_view format, Level level) {
  if (level.depth >= kMaxLevel) return;
  if (format.empty()) format = "c";
  const TDateTimeFields& f = ctx.fields;
  const TFormatSettings& s = ctx.settings;
  Output& out = ctx.out;
  // A marker holds for the whole text of its format, expansions included.
  level.twelveHours = level.twelveHours || UsesTwelveHours(format);
  char previous = 0;  // last letter token ('h', 'm', ...) or ' ' for blanks

  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const char lower = LowerAscii(c);
    if (c == '"' || c == '\'') {
      const size_t close = format.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? format.size() : close;
      out.Put(format.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? format.size() : close + 1;
      continue;
    }
    if (c == '/') {
      out.Put(s.DateSeparator);
      ++i;
      continue;
    }
    if (c == ':') {
      out.Put(s.TimeSeparator);
      ++i;
      continue;
    }
    if (c == ' ') {
      size_t end = i;
      while (end < format.size() && format[end] == ' ') ++end;
      out.PutAscii(format.substr(i, end - i));
      previous = ' ';
      i = end;
      continue;
    }
    if (lower == 'a') {
      const size_t length = AmPmLength(format, i);
      const bool pm = f.hour >= 12;
      if (length == 4) {
        out.Put(pm ? s.TimePMString : s.TimeAMString);
      } else if (length == 5) {
        out.PutAscii(format.substr(pm ? i + 3 : i, 2));
      } else if (length == 3) {
        out.PutAscii(format.substr(pm ? i + 2 : i, 1));
      } else {
        throw Error("Illegal character in format string");
      }
      i += length;
      continue;
    }
    if (!IsTokenLetter(lower)) {
      const size_t length = CharLength(format, i, out.utf8);
      out.Put(format.substr(i, length));
      i += length;
      continue;
    }

    size_t end = i + 1;
    while (end < format.size() && LowerAscii(format[end]) == lower) ++end;
    const size_t k = end - i;
    i = end;
    switch (lower) {
      case 'c':
        ExpandDate(ctx, s.ShortDateFormat, level);
        if (f.hour != 0 || f.minute != 0 || f.second != 0) {
          out.PutAscii(" ");
          ExpandTime(ctx, s.LongTimeFormat, level);
        }
        break;
      case 'd':
        if (k <= 2) {
          out.PutNumber(f.day, static_cast<int>(k));
        } else if (k == 3) {
          out.Put(s.ShortDayNames[f.dayOfWeek - 1]);
        } else if (k == 4) {
          out.Put(s.LongDayNames[f.dayOfWeek - 1]);
        } else if (k == 5) {
          ExpandDate(ctx, s.ShortDateFormat, level);
        } else {
          ExpandDate(ctx, s.LongDateFormat, level);
        }
        break;
      case 'f':
        ExpandDate(ctx, s.ShortDateFormat, level);
        out.PutAscii(" ");
        ExpandTime(ctx, s.LongTimeFormat, level);
        break;
      case 'h': {
        int hour = f.hour;
        if (level.twelveHours) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        out.PutNumber(hour, k >= 2 ? 2 : 1);
        break;
      }
      case 'm':
        if (previous == 'h' || level.timeContext) {
          out.PutNumber(f.minute, k >= 2 ? 2 : 1);
        } else if (k <= 2) {
          out.PutNumber(f.month, static_cast<int>(k));
        } else if (k == 3) {
          out.Put(s.ShortMonthNames[f.month - 1]);
        } else {
          out.Put(s.LongMonthNames[f.month - 1]);
        }
        break;
      case 'n':
        out.PutNumber(f.minute, k >= 2 ? 2 : 1);
        break;
      case 's':
        out.PutNumber(f.second, k >= 2 ? 2 : 1);
        break;
      case 't':
        ExpandTime(ctx, k == 1 ? s.ShortTimeFormat : s.LongTimeFormat, level);
        break;
      case 'y':
        if (k <= 2) {
          out.PutNumber((f.year % 100 + 100) % 100, 2);
        } else {
          out.PutNumber(f.year, 4);
        }
        break;
      case 'z':
        out.PutNumber(f.millisecond, k >= 2 ? 3 : 1);
        break;
    }
    previous = lower;
  }
}

}  // namespace

void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime value) {
  const TDateTimeFields fields = DecodeDateTime(value);
  const size_t start = out.size();
  Output output{out, IsUtf8Mode()};
  Context ctx{fields, FormatSettings(), output};
  try {
    Expand(ctx, format, Level{});
  } catch (...) {
    out.resize(start);  // no half-formatted text left behind
    throw;
  }
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
  std::string out;
  AppendFormatDateTime(out, format, value);
  return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime("ddddd", value); }

std::string TimeToStr(TDateTime value) { return FormatDateTime("tt", value); }

std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

}  // namespace tablorn
