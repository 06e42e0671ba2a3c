// Date arithmetic for Access's date functions: DateAdd, DateDiff and DatePart.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "format/date_time.h"

namespace tablorn::engine::detail {

// A point in time as a day number (since 1899-12-30) and the milliseconds
// of that day, so that arithmetic does not meet the date value's odd sign
// rule before 1899-12-30.
struct Moment {
  int64_t day = 0;
  int64_t ms = 0;  // 0 to 86399999
};
Moment MomentOf(TDateTime value);
TDateTime ValueOf(const Moment& m);

enum class Interval { kYear, kQuarter, kMonth, kDayOfYear, kDay, kWeekday, kWeek, kHour, kMinute, kSecond };

// "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" without regard to case.
std::optional<Interval> IntervalOf(std::string_view text);

// DateAdd: months and years keep the day, cut to the month's last day;
// nullopt outside the years 100 to 9999.
std::optional<TDateTime> AddInterval(Interval interval, int64_t count, TDateTime date);
// DateDiff: the number of interval boundaries between the two values.
int64_t IntervalsBetween(Interval interval, TDateTime from, TDateTime to, int firstDayOfWeek);
// DatePart.
int64_t PartOf(Interval interval, TDateTime date, int firstDayOfWeek, int firstWeekOfYear);

// 1 for `firstDayOfWeek` (1 = Sunday ... 7 = Saturday) up to 7.
int WeekdayOf(int64_t day, int firstDayOfWeek);

// DateSerial and TimeSerial with parts out of range carried over; nullopt
// outside the years 100 to 9999.
std::optional<TDateTime> SerialDate(int64_t year, int64_t month, int64_t day);
std::optional<TDateTime> SerialTime(int64_t hour, int64_t minute, int64_t second);

}  // namespace tablorn::engine::detail
