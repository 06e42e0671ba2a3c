// Calendar arithmetic on day numbers: weeks, months and the intervals of DateAdd and DateDiff.
#include "engine/date_math.h"

#include <array>

#include "engine/text_compare.h"

namespace tablorn::engine::detail {
namespace {

constexpr int64_t kDayMs = 86400000;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

int DaysInMonth(int year, int month) {
  int d = 31;
  while (d > 28 && !IsValidDate(year, month, d)) --d;
  return d;
}

// The first day of the week (starting on firstDayOfWeek) that holds `day`.
int64_t WeekStart(int64_t day, int firstDayOfWeek) { return day - (WeekdayOf(day, firstDayOfWeek) - 1); }

int64_t WeekOneStart(int year, int firstDayOfWeek, int firstWeekOfYear) {
  const int64_t jan1 = DateToDayNumber(year, 1, 1);
  const int64_t start = WeekStart(jan1, firstDayOfWeek);
  const int64_t daysInYear = 7 - (jan1 - start);
  if (firstWeekOfYear == 2 && daysInYear < 4) return start + 7;
  if (firstWeekOfYear == 3 && jan1 != start) return start + 7;
  return start;
}

struct Civil {
  int year, month, day;
};

Civil CivilOf(int64_t day) {
  const TDateTimeFields f = DecodeDateTime(EncodeDateTime(day, 0));
  return {f.year, f.month, f.day};
}

std::optional<TDateTime> FromCivil(int64_t year, int month, int day, int64_t ms) {
  if (year < 100 || year > 9999) return std::nullopt;
  const int y = static_cast<int>(year);
  return EncodeDateTime(DateToDayNumber(y, month, std::min(day, DaysInMonth(y, month))), ms);
}

}  // namespace

Moment MomentOf(TDateTime value) {
  const TDateTimeFields f = DecodeDateTime(value);
  return {DateToDayNumber(f.year, f.month, f.day), ((f.hour * 60LL + f.minute) * 60 + f.second) * 1000 + f.millisecond};
}

TDateTime ValueOf(const Moment& m) { return EncodeDateTime(m.day, m.ms); }

std::optional<Interval> IntervalOf(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Interval>, 10> kNames = {{
      {"yyyy", Interval::kYear},
      {"q", Interval::kQuarter},
      {"m", Interval::kMonth},
      {"y", Interval::kDayOfYear},
      {"d", Interval::kDay},
      {"w", Interval::kWeekday},
      {"ww", Interval::kWeek},
      {"h", Interval::kHour},
      {"n", Interval::kMinute},
      {"s", Interval::kSecond},
  }};
  for (const auto& [name, interval] : kNames) {
    if (SameText(name, text)) return interval;
  }
  return std::nullopt;
}

int WeekdayOf(int64_t day, int firstDayOfWeek) {
  const int sundayBased = static_cast<int>(FloorMod(day + 6, 7)) + 1;  // day 0 was a Saturday
  const int first = firstDayOfWeek < 1 || firstDayOfWeek > 7 ? 1 : firstDayOfWeek;
  return (sundayBased - first + 7) % 7 + 1;
}

std::optional<TDateTime> AddInterval(Interval interval, int64_t count, TDateTime date) {
  const Moment m = MomentOf(date);
  if (count > 100000000000LL || count < -100000000000LL) return std::nullopt;
  int64_t months = 0, days = 0, ms = 0;
  switch (interval) {
    case Interval::kYear: months = count * 12; break;
    case Interval::kQuarter: months = count * 3; break;
    case Interval::kMonth: months = count; break;
    case Interval::kDayOfYear:
    case Interval::kDay:
    case Interval::kWeekday: days = count; break;
    case Interval::kWeek: days = count * 7; break;
    case Interval::kHour: ms = count * 3600000; break;
    case Interval::kMinute: ms = count * 60000; break;
    case Interval::kSecond: ms = count * 1000; break;
  }
  if (months != 0) {
    const Civil c = CivilOf(m.day);
    const int64_t total = c.year * 12LL + (c.month - 1) + months;
    return FromCivil(FloorDiv(total, 12), static_cast<int>(FloorMod(total, 12)) + 1, c.day, m.ms);
  }
  const int64_t t = (m.day + days) * kDayMs + m.ms + ms;
  const Moment out{FloorDiv(t, kDayMs), FloorMod(t, kDayMs)};
  if (out.day < -657434 || out.day > 2958465) return std::nullopt;
  return ValueOf(out);
}

int64_t IntervalsBetween(Interval interval, TDateTime from, TDateTime to, int firstDayOfWeek) {
  const Moment a = MomentOf(from), b = MomentOf(to);
  const int64_t ta = a.day * kDayMs + a.ms, tb = b.day * kDayMs + b.ms;
  switch (interval) {
    case Interval::kYear: return CivilOf(b.day).year - CivilOf(a.day).year;
    case Interval::kQuarter: {
      const Civil x = CivilOf(a.day), y = CivilOf(b.day);
      return (y.year * 4LL + (y.month - 1) / 3) - (x.year * 4LL + (x.month - 1) / 3);
    }
    case Interval::kMonth: {
      const Civil x = CivilOf(a.day), y = CivilOf(b.day);
      return (y.year * 12LL + y.month) - (x.year * 12LL + x.month);
    }
    case Interval::kDayOfYear:
    case Interval::kDay: return b.day - a.day;
    case Interval::kWeekday: return (b.day - a.day) / 7;
    case Interval::kWeek: return (WeekStart(b.day, firstDayOfWeek) - WeekStart(a.day, firstDayOfWeek)) / 7;
    case Interval::kHour: return FloorDiv(tb, 3600000) - FloorDiv(ta, 3600000);
    case Interval::kMinute: return FloorDiv(tb, 60000) - FloorDiv(ta, 60000);
    case Interval::kSecond: return FloorDiv(tb, 1000) - FloorDiv(ta, 1000);
  }
  return 0;
}

int64_t PartOf(Interval interval, TDateTime date, int firstDayOfWeek, int firstWeekOfYear) {
  const Moment m = MomentOf(date);
  const Civil c = CivilOf(m.day);
  switch (interval) {
    case Interval::kYear: return c.year;
    case Interval::kQuarter: return (c.month - 1) / 3 + 1;
    case Interval::kMonth: return c.month;
    case Interval::kDayOfYear: return m.day - DateToDayNumber(c.year, 1, 1) + 1;
    case Interval::kDay: return c.day;
    case Interval::kWeekday: return WeekdayOf(m.day, firstDayOfWeek);
    case Interval::kWeek: {
      int64_t start = WeekOneStart(c.year, firstDayOfWeek, firstWeekOfYear);
      if (m.day < start && c.year > 1) start = WeekOneStart(c.year - 1, firstDayOfWeek, firstWeekOfYear);
      return (m.day - start) / 7 + 1;
    }
    case Interval::kHour: return m.ms / 3600000;
    case Interval::kMinute: return m.ms / 60000 % 60;
    case Interval::kSecond: return m.ms / 1000 % 60;
  }
  return 0;
}

std::optional<TDateTime> SerialDate(int64_t year, int64_t month, int64_t day) {
  if (year >= 0 && year <= 29) year += 2000;
  if (year >= 30 && year <= 99) year += 1900;
  if (month > 1000000 || month < -1000000 || day > 100000000 || day < -100000000) return std::nullopt;
  const int64_t total = year * 12 + (month - 1);
  const int64_t y = FloorDiv(total, 12);
  if (y < 100 || y > 9999) return std::nullopt;
  const int64_t result = DateToDayNumber(static_cast<int>(y), static_cast<int>(FloorMod(total, 12)) + 1, 1) + day - 1;
  if (result < -657434 || result > 2958465) return std::nullopt;
  return EncodeDateTime(result, 0);
}

std::optional<TDateTime> SerialTime(int64_t hour, int64_t minute, int64_t second) {
  if (hour > 100000000 || hour < -100000000 || minute > 100000000 || minute < -100000000 || second > 100000000 ||
      second < -100000000) {
    return std::nullopt;
  }
  const int64_t total = ((hour * 60) + minute) * 60 + second;
  return EncodeDateTime(FloorDiv(total, 86400), FloorMod(total, 86400) * 1000);
}

}  // namespace tablorn::engine::detail
