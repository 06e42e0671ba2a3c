// A date picture compiled once for the run's regional settings.
#include "format/date_picture.h"

#include <algorithm>

#include "format/format_date_time.h"
#include "ulib/chars.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {

// The rules of AppendFormatDateTime, step for step: its output limit, its
// expansion depth, and how a format's level sets the meaning of m and h.
namespace {

constexpr size_t kMaxChars = 255;
constexpr int kMaxLevel = 2;

}  // namespace

struct DatePicture::Level {
  int depth = 0;
  bool timeContext = false;
  bool twelveHours = false;
};

DatePicture::DatePicture(std::string_view picture, const RegionalSettings& regional)
    : utf8_(regional.codePage.mode == TextMode::Utf8) {
  Compile(picture, Level{}, regional.format);
}

uint32_t DatePicture::AddPiece(std::string_view text, bool ascii) {
  const Piece piece{static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size()),
                    static_cast<uint32_t>(ascii ? text.size() : CharCount(text, utf8_))};
  texts_.append(text);
  pieces_.push_back(piece);
  return static_cast<uint32_t>(pieces_.size() - 1);
}

void DatePicture::Compile(std::string_view picture, Level level, const TFormatSettings& settings) {
  if (level.depth >= kMaxLevel) return;
  if (picture.empty()) picture = "c";
  level.twelveHours = level.twelveHours || detail::UsesTwelveHours(picture);
  char previous = 0;
  for (size_t i = 0; i < picture.size();) CompileAt(picture, i, level, settings, previous);
}

void DatePicture::CompileAt(std::string_view picture, size_t& i, Level level, const TFormatSettings& settings,
                            char& previous) {
  const char c = picture[i];
  switch (c) {
    case '"':
    case '\'': {
      const size_t close = picture.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? picture.size() : close;
      AddText(picture.substr(i + 1, end - i - 1), false);
      i = close == std::string_view::npos ? picture.size() : close + 1;
      return;
    }
    case '/':
      AddText(settings.DateSeparator, false);
      ++i;
      return;
    case ':':
      AddText(settings.TimeSeparator, false);
      ++i;
      return;
    case ' ': {
      const size_t end = std::min(picture.find_first_not_of(' ', i), picture.size());
      AddText(picture.substr(i, end - i), true);
      previous = ' ';
      i = end;
      return;
    }
    case 'a':
    case 'A': {
      const size_t length = detail::AmPmLength(picture, i);
      if (length == 0) {
        // Every value that gets here fails; the rest of this picture is never reached.
        steps_.push_back({Op::kIllegal, 0, 0});
        i = picture.size();
        return;
      }
      const uint32_t am =
          length == 4 ? AddPiece(settings.TimeAMString, false) : AddPiece(picture.substr(i, length == 5 ? 2 : 1), true);
      if (length == 4) {
        AddPiece(settings.TimePMString, false);
      } else {
        AddPiece(picture.substr(i + (length == 5 ? 3 : 2), length == 5 ? 2 : 1), true);
      }
      steps_.push_back({Op::kAmPm, 0, am});
      i += length;
      return;
    }
    // clang-format off
    case 'c': case 'C': case 'd': case 'D': case 'f': case 'F': case 'h': case 'H': case 'm': case 'M':
    case 'n': case 'N': case 's': case 'S': case 't': case 'T': case 'y': case 'Y': case 'z': case 'Z': {
      // clang-format on
      const char letter = static_cast<char>(c | 0x20);
      size_t end = i + 1;
      while (end < picture.size() && LowerAscii(picture[end]) == letter) ++end;
      CompileToken(letter, end - i, level, settings, previous);
      previous = letter;
      i = end;
      return;
    }
    default: {
      const size_t length = CharLen(picture, i, utf8_);
      AddText(picture.substr(i, length), false);
      i += length;
      return;
    }
  }
}

void DatePicture::CompileToken(char letter, size_t count, Level level, const TFormatSettings& settings, char previous) {
  const Level date{level.depth + 1, false, level.twelveHours};
  const Level time{level.depth + 1, true, level.twelveHours};
  const auto width = static_cast<uint8_t>(count >= 2 ? 2 : 1);
  const auto names = [this](const auto& list) {
    const auto first = static_cast<uint32_t>(pieces_.size());
    for (const std::string& name : list) AddPiece(name, false);
    return first;
  };
  switch (letter) {
    case 'c': {
      Compile(settings.ShortDateFormat, date, settings);
      const size_t skip = steps_.size();
      steps_.push_back({Op::kSkipAtMidnight, 0, 0});
      AddText(" ", true);
      Compile(settings.LongTimeFormat, time, settings);
      steps_[skip].arg = static_cast<uint32_t>(steps_.size() - skip - 1);
      break;
    }
    case 'd':
      switch (count) {
        case 1:
        case 2: steps_.push_back({Op::kDay, static_cast<uint8_t>(count), 0}); break;
        case 3: steps_.push_back({Op::kDayName, 0, names(settings.ShortDayNames)}); break;
        case 4: steps_.push_back({Op::kDayName, 0, names(settings.LongDayNames)}); break;
        case 5: Compile(settings.ShortDateFormat, date, settings); break;
        default: Compile(settings.LongDateFormat, date, settings); break;
      }
      break;
    case 'f':
      Compile(settings.ShortDateFormat, date, settings);
      AddText(" ", true);
      Compile(settings.LongTimeFormat, time, settings);
      break;
    case 'h': steps_.push_back({level.twelveHours ? Op::kHour12 : Op::kHour, width, 0}); break;
    case 'm':
      if (previous == 'h' || level.timeContext) {
        steps_.push_back({Op::kMinute, width, 0});
      } else if (count <= 2) {
        steps_.push_back({Op::kMonth, static_cast<uint8_t>(count), 0});
      } else {
        steps_.push_back({Op::kMonthName, 0, names(count == 3 ? settings.ShortMonthNames : settings.LongMonthNames)});
      }
      break;
    case 'n': steps_.push_back({Op::kMinute, width, 0}); break;
    case 's': steps_.push_back({Op::kSecond, width, 0}); break;
    case 't': Compile(count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, time, settings); break;
    case 'y': steps_.push_back(count <= 2 ? Step{Op::kYear2, 2, 0} : Step{Op::kYear, 4, 0}); break;
    case 'z': steps_.push_back({Op::kMillisecond, static_cast<uint8_t>(count >= 2 ? 3 : 1), 0}); break;
    default: break;
  }
}

void DatePicture::Append(std::string& out, TDateTime value) const {
  const TDateTimeFields f = DecodeDateTime(value);
  const size_t start = out.size();
  size_t chars = 0;
  const auto put = [&](const char* text, size_t length, size_t count) {
    if (chars + count > kMaxChars) return;  // left out whole, as the interpreter does
    chars += count;
    out.append(text, length);
  };
  const auto piece = [&](uint32_t index) {
    const Piece& p = pieces_[index];
    put(texts_.data() + p.offset, p.length, p.chars);
  };
  const auto number = [&](int n, int minDigits) {
    char buffer[16];
    char* end = buffer + sizeof buffer;
    char* p = end;
    const bool negative = n < 0;
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (end - p < minDigits) *--p = '0';
    if (negative) *--p = '-';
    put(p, static_cast<size_t>(end - p), static_cast<size_t>(end - p));
  };
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    switch (s.op) {
      case Op::kText: piece(s.arg); break;
      case Op::kDayName: piece(s.arg + static_cast<uint32_t>(f.dayOfWeek - 1)); break;
      case Op::kMonthName: piece(s.arg + static_cast<uint32_t>(f.month - 1)); break;
      case Op::kAmPm: piece(s.arg + (f.hour >= 12 ? 1 : 0)); break;
      case Op::kDay: number(f.day, s.width); break;
      case Op::kMonth: number(f.month, s.width); break;
      case Op::kYear2: number((f.year % 100 + 100) % 100, 2); break;
      case Op::kYear: number(f.year, 4); break;
      case Op::kHour: number(f.hour, s.width); break;
      case Op::kHour12: number(f.hour % 12 == 0 ? 12 : f.hour % 12, s.width); break;
      case Op::kMinute: number(f.minute, s.width); break;
      case Op::kSecond: number(f.second, s.width); break;
      case Op::kMillisecond: number(f.millisecond, s.width); break;
      case Op::kSkipAtMidnight:
        if (f.hour == 0 && f.minute == 0 && f.second == 0) i += s.arg;
        break;
      case Op::kIllegal:
        out.resize(start);  // no half-formatted text left behind
        throw Error("Illegal character in format string");
    }
  }
}

}  // namespace tablorn
