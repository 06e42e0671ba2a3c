// Access's date and time functions over day-number values.
#include <cmath>

#include "engine/date_math.h"
#include "engine/function_impl.h"

namespace tablorn::engine::detail {
namespace {

void Field(const Args& a, int TDateTimeFields::*field) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultInt(DecodeDateTime(a.Date(0)).*field);
}

Interval IntervalArg(const Args& a, int i) {
  a.RequireValue(i);
  std::string scratch;
  const std::string_view text = a.Text(i, scratch);
  const auto interval = IntervalOf(text);
  if (!interval) a.Fail("Invalid procedure call or argument: unknown interval '" + std::string(text) + "'");
  return *interval;
}

int OptionalWhole(const Args& a, int i, int fallback) {
  if (!a.Has(i) || a.IsNull(i)) return fallback;
  const int64_t v = a.WholeNumber(i);
  if (v < 0 || v > 7) a.Fail("Invalid procedure call or argument: " + std::to_string(v));
  return v == 0 ? fallback : static_cast<int>(v);
}

void Serial(const Args& a, std::optional<TDateTime> (*make)(int64_t, int64_t, int64_t)) {
  for (int i = 0; i < 3; ++i) {
    if (a.IsNull(i)) return a.ResultNull();
  }
  const auto v = make(a.WholeNumber(0), a.WholeNumber(1), a.WholeNumber(2));
  if (!v) a.Fail("Invalid procedure call or argument: the date lies outside the years 100 to 9999");
  a.ResultDate(*v);
}

}  // namespace

void FnNow(const Args& a) { a.ResultDate(Now()); }
void FnDate(const Args& a) { a.ResultDate(static_cast<double>(MomentOf(Now()).day)); }
void FnTime(const Args& a) { a.ResultDate(ValueOf(Moment{0, MomentOf(Now()).ms})); }

void FnYear(const Args& a) { Field(a, &TDateTimeFields::year); }
void FnMonth(const Args& a) { Field(a, &TDateTimeFields::month); }
void FnDay(const Args& a) { Field(a, &TDateTimeFields::day); }
void FnHour(const Args& a) { Field(a, &TDateTimeFields::hour); }
void FnMinute(const Args& a) { Field(a, &TDateTimeFields::minute); }
void FnSecond(const Args& a) { Field(a, &TDateTimeFields::second); }

void FnWeekday(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultInt(WeekdayOf(MomentOf(a.Date(0)).day, OptionalWhole(a, 1, 1)));
}

void FnDateSerial(const Args& a) { Serial(a, SerialDate); }
void FnTimeSerial(const Args& a) { Serial(a, SerialTime); }

void FnDateValue(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultDate(ValueOf(Moment{MomentOf(a.Date(0)).day, 0}));
}

void FnTimeValue(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultDate(ValueOf(Moment{0, MomentOf(a.Date(0)).ms}));
}

// DateAdd(interval, number, date): the number rounded to a whole one.
void FnDateAdd(const Args& a) {
  const Interval interval = IntervalArg(a, 0);
  a.RequireValue(1);
  if (a.IsNull(2)) return a.ResultNull();
  const auto v = AddInterval(interval, a.WholeNumber(1), a.Date(2));
  if (!v) a.Fail("Invalid procedure call or argument: the date lies outside the years 100 to 9999");
  a.ResultDate(*v);
}

void FnDateDiff(const Args& a) {
  const Interval interval = IntervalArg(a, 0);
  if (a.IsNull(1) || a.IsNull(2)) return a.ResultNull();
  a.ResultInt(IntervalsBetween(interval, a.Date(1), a.Date(2), OptionalWhole(a, 3, 1)));
}

void FnDatePart(const Args& a) {
  const Interval interval = IntervalArg(a, 0);
  if (a.IsNull(1)) return a.ResultNull();
  a.ResultInt(PartOf(interval, a.Date(1), OptionalWhole(a, 2, 1), OptionalWhole(a, 3, 1)));
}

// MonthName(month [, abbreviate]) in the settings' names.
void FnMonthName(const Args& a) {
  a.RequireValue(0);
  const int64_t m = a.WholeNumber(0);
  if (m < 1 || m > 12) a.Fail("Invalid procedure call or argument: month " + std::to_string(m));
  const bool shortName = a.Has(1) && !a.IsNull(1) && a.Number(1) != 0;
  const auto& names = shortName ? a.Regional().format.ShortMonthNames : a.Regional().format.LongMonthNames;
  a.ResultText(names[static_cast<size_t>(m - 1)]);
}

// WeekdayName(weekday [, abbreviate [, firstdayofweek]]): weekday 1 is the
// first day of the week (Sunday unless given).
void FnWeekdayName(const Args& a) {
  a.RequireValue(0);
  const int64_t w = a.WholeNumber(0);
  const int first = OptionalWhole(a, 2, 1);
  if (w < 1 || w > 7 || first < 0 || first > 7) a.Fail("Invalid procedure call or argument");
  const bool shortName = a.Has(1) && !a.IsNull(1) && a.Number(1) != 0;
  const auto& names = shortName ? a.Regional().format.ShortDayNames : a.Regional().format.LongDayNames;
  a.ResultText(names[static_cast<size_t>((w - 1 + (first == 0 ? 1 : first) - 1) % 7)]);
}

// Timer: the seconds since midnight.
void FnTimer(const Args& a) { a.ResultDouble(static_cast<double>(MomentOf(Now()).ms) / 1000.0); }
}  // namespace tablorn::engine::detail
