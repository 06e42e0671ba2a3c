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

// Splits a value into calendar fields (rounded to whole milliseconds).
TDateTimeFields DecodeDateTime(TDateTime value);

// Gregorian validity: year 1..9999, month 1..12, day within the month.
bool IsValidDate(int year, int month, int day);

// Day number of a valid date, counted from 1899-12-30.
int64_t DateToDayNumber(int year, int month, int day);

// The current local date and time.
TDateTime Now();

}  // namespace tablorn
