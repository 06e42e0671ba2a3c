// Splitting a date text into numbers, month names and a time, and reading the date.
#include "engine/date_text.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "engine/text_compare.h"

namespace tablorn::engine::detail {
namespace {

struct DatePart {
  enum Kind { kNumber, kMonth, kAm, kPm, kColon, kSeparator } kind;
  int value = 0;
  int digits = 0;
};

constexpr std::array<std::string_view, 12> kEnglishMonths = {"january",   "february", "march",    "april",
                                                             "may",       "june",     "july",     "august",
                                                             "september", "october",  "november", "december"};

// A month name or its first three letters (also the locale's names).
int MonthOfWord(std::string_view word, const TFormatSettings& fs) {
  for (int m = 0; m < 12; ++m) {
    if (SameText(word, kEnglishMonths[m]) || SameText(word, kEnglishMonths[m].substr(0, 3)) ||
        SameText(word, fs.LongMonthNames[m]) || SameText(word, fs.ShortMonthNames[m])) {
      return m + 1;
    }
  }
  if (SameText(word, "sept")) return 9;
  return 0;
}

bool Tokenize(std::string_view text, const TFormatSettings& fs, std::vector<DatePart>& parts) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      DatePart p{DatePart::kNumber};
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (p.digits < 9) p.value = p.value * 10 + (text[i] - '0');
        ++p.digits;
        ++i;
      }
      parts.push_back(p);
    } else if (std::isalpha(c) || c >= 0x80) {
      size_t end = i;
      while (end < text.size() &&
             (std::isalpha(static_cast<unsigned char>(text[end])) || static_cast<unsigned char>(text[end]) >= 0x80)) {
        ++end;
      }
      const std::string_view word = text.substr(i, end - i);
      i = end;
      if (SameText(word, "am") || SameText(word, "a") || SameText(word, fs.TimeAMString)) {
        parts.push_back({DatePart::kAm});
      } else if (SameText(word, "pm") || SameText(word, "p") || SameText(word, fs.TimePMString)) {
        parts.push_back({DatePart::kPm});
      } else if (const int month = MonthOfWord(word, fs)) {
        parts.push_back({DatePart::kMonth, month});
      } else {
        return false;
      }
    } else if (c == ':' || text.substr(i, fs.TimeSeparator.size()) == fs.TimeSeparator) {
      i += c == ':' ? 1 : fs.TimeSeparator.size();
      parts.push_back({DatePart::kColon});
    } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || c == '\t') {
      ++i;
      if (c != ' ' && c != '\t') parts.push_back({DatePart::kSeparator});
    } else if (!fs.DateSeparator.empty() && text.substr(i, fs.DateSeparator.size()) == fs.DateSeparator) {
      i += fs.DateSeparator.size();
      parts.push_back({DatePart::kSeparator});
    } else {
      return false;
    }
  }
  return true;
}

// Takes the time (h:nn[:ss] [AM|PM] or h AM|PM) out of `parts`; false when
// what looks like a time is not a valid one.
bool TakeTime(std::vector<DatePart>& parts, int64_t& ms, bool& found) {
  for (size_t k = 0; k < parts.size(); ++k) {
    if (parts[k].kind != DatePart::kNumber) continue;
    size_t end = k + 1;
    int fields[3] = {parts[k].value, 0, 0};
    int count = 1;
    while (count < 3 && end + 1 < parts.size() && parts[end].kind == DatePart::kColon &&
           parts[end + 1].kind == DatePart::kNumber) {
      fields[count++] = parts[end + 1].value;
      end += 2;
    }
    const bool ampm = end < parts.size() && (parts[end].kind == DatePart::kAm || parts[end].kind == DatePart::kPm);
    if (count == 1 && !ampm) continue;
    int hour = fields[0];
    if (ampm) {
      if (hour < 1 || hour > 12) return false;
      hour = hour % 12 + (parts[end].kind == DatePart::kPm ? 12 : 0);
      ++end;
    }
    if (hour > 23 || fields[1] > 59 || fields[2] > 59) return false;
    ms = ((hour * 60LL + fields[1]) * 60 + fields[2]) * 1000;
    found = true;
    parts.erase(parts.begin() + static_cast<long>(k), parts.begin() + static_cast<long>(end));
    return true;
  }
  return true;
}

int FullYear(const DatePart& p) {
  if (p.digits > 2) return p.value;
  return p.value < 30 ? 2000 + p.value : 1900 + p.value;
}

int CurrentYear() { return DecodeDateTime(Now()).year; }

bool MakeDate(int y, int m, int d, int64_t& day) {
  if (!IsValidDate(y, m, d)) return false;
  day = DateToDayNumber(y, m, d);
  return true;
}

// The date of numbers only, in `order`, day and month swapped when invalid.
bool NumericDate(const std::vector<DatePart>& n, DateOrder order, int64_t& day) {
  if (n.size() == 3) {
    if (n[0].digits >= 3 || order == DateOrder::kYearMonthDay) {
      return n[0].digits >= 3 || n[2].digits <= 2 ? MakeDate(FullYear(n[0]), n[1].value, n[2].value, day) : false;
    }
    const int first = n[0].value, second = n[1].value, year = FullYear(n[2]);
    const bool mdy = order == DateOrder::kMonthDayYear;
    return MakeDate(year, mdy ? first : second, mdy ? second : first, day) ||
           MakeDate(year, mdy ? second : first, mdy ? first : second, day);
  }
  if (n.size() == 2) {
    if (n[1].digits >= 3 || n[1].value > 31) return MakeDate(FullYear(n[1]), n[0].value, 1, day);
    if (n[0].digits >= 3) return MakeDate(FullYear(n[0]), n[1].value, 1, day);
    const bool dayFirst = order == DateOrder::kDayMonthYear;
    const int year = CurrentYear();
    return MakeDate(year, dayFirst ? n[1].value : n[0].value, dayFirst ? n[0].value : n[1].value, day) ||
           MakeDate(year, dayFirst ? n[0].value : n[1].value, dayFirst ? n[1].value : n[0].value, day);
  }
  return false;
}

// A date with a month name and one or two numbers (day, year) around it.
bool NamedDate(const std::vector<DatePart>& n, int month, int64_t& day) {
  if (n.size() == 1) {
    return n[0].digits >= 3 || n[0].value > 31 ? MakeDate(FullYear(n[0]), month, 1, day)
                                               : MakeDate(CurrentYear(), month, n[0].value, day);
  }
  if (n.size() == 2) {
    if (n[0].digits >= 3) return MakeDate(FullYear(n[0]), month, n[1].value, day);
    return MakeDate(FullYear(n[1]), month, n[0].value, day);
  }
  return false;
}

}  // namespace

DateOrder LocaleDateOrder(const TFormatSettings& settings) {
  for (char c : settings.ShortDateFormat) {
    switch (c | 0x20) {
      case 'd': return DateOrder::kDayMonthYear;
      case 'm': return DateOrder::kMonthDayYear;
      case 'y': return DateOrder::kYearMonthDay;
      default: break;
    }
  }
  return DateOrder::kMonthDayYear;
}

std::optional<TDateTime> ParseDateText(std::string_view text, DateOrder order, const TFormatSettings& settings) {
  std::vector<DatePart> parts;
  if (!Tokenize(text, settings, parts) || parts.empty()) return std::nullopt;
  int64_t ms = 0;
  bool hasTime = false;
  if (!TakeTime(parts, ms, hasTime)) return std::nullopt;
  std::vector<DatePart> numbers;
  int month = 0;
  for (const DatePart& p : parts) {
    if (p.kind == DatePart::kNumber) {
      numbers.push_back(p);
    } else if (p.kind == DatePart::kMonth && month == 0) {
      month = p.value;
    } else if (p.kind != DatePart::kSeparator) {
      return std::nullopt;
    }
  }
  int64_t day = 0;
  if (month != 0) {
    if (!NamedDate(numbers, month, day)) return std::nullopt;
  } else if (!numbers.empty()) {
    if (!NumericDate(numbers, order, day)) return std::nullopt;
  } else if (!hasTime) {
    return std::nullopt;
  }
  return EncodeDateTime(day, ms);
}

}  // namespace tablorn::engine::detail
