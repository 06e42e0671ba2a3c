// Date-time values as days since 1899-12-30, and their calendar fields.
#pragma once

#include <cstdint>

namespace tablorn {

// A date-time value counts days since 1899-12-30 00:00; its fraction is the
// elapsed part of the day (negative values before that date).
using TDateTime = double;

struct TDateTimeFields {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 7;  // 1 = Sunday ... 7 = Saturday
};

// Splits a value into calendar fields: rounded half away from zero to whole
// milliseconds, the day truncated toward zero, the time of day taken from the
// magnitude. Throws tablorn::Error for NaN, infinities and magnitudes above
// 1e8 days (about 270000 years).
TDateTimeFields DecodeDateTime(TDateTime value);

// Gregorian validity: year 1..9999, month 1..12, day within the month.
bool IsValidDate(int year, int month, int day);

// Day number of a valid date, counted from 1899-12-30.
int64_t DateToDayNumber(int year, int month, int day);

// The value of a day number plus a time of day in milliseconds (0 to
// 86399999). Before 1899-12-30 the fraction counts away from zero, so that
// DecodeDateTime gives the same fields back: day -1 at 12:00 is -1.5.
TDateTime EncodeDateTime(int64_t dayNumber, int64_t millisecondOfDay);

// The current local date and time.
TDateTime Now();

}  // namespace tablorn
