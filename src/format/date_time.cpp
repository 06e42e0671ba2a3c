// Converting date-time values to and from calendar fields.
#include "format/date_time.h"

#include <time.h>

#include <cmath>

#include "ulib/error.h"

namespace tablorn {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 to a proleptic Gregorian date (era-based, exact for
// every int year).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

constexpr int64_t kEpochOffset = 25569;  // 1899-12-30 .. 1970-01-01

// round-half-away(v * 86400000) for v >= 0, from the exact product: fma
// gives the rounding error of the double product, so a value a hair below a
// half millisecond is not pushed up to it.
int64_t RoundedMilliseconds(double v) {
  const double product = v * static_cast<double>(kMsPerDay);
  const double error = std::fma(v, static_cast<double>(kMsPerDay), -product);
  const double whole = std::floor(product);
  // (product - whole) and its difference to 0.5 are exact; adding the small
  // error keeps the sign of the exact sum.
  const double aboveHalf = ((product - whole) - 0.5) + error;
  // |error| <= 0.5 below 2^53, so the exact product never drops under
  // whole - 0.5, which still rounds to whole.
  return static_cast<int64_t>(whole) + (aboveHalf >= 0 ? 1 : 0);
}

}  // namespace

TDateTimeFields DecodeDateTime(TDateTime value) {
  // 1e8 days (about 270000 years) keeps the milliseconds below 2^53, where
  // the rounding above is exact.
  if (!std::isfinite(value) || std::fabs(value) > 1e8) throw Error("Invalid date-time value");
  const int64_t magnitude = RoundedMilliseconds(std::fabs(value));
  const int64_t ms = value < 0 ? -magnitude : magnitude;

  TDateTimeFields f;
  int64_t timeOfDay = magnitude % kMsPerDay;
  f.hour = static_cast<int>(timeOfDay / 3600000);
  timeOfDay %= 3600000;
  f.minute = static_cast<int>(timeOfDay / 60000);
  timeOfDay %= 60000;
  f.second = static_cast<int>(timeOfDay / 1000);
  f.millisecond = static_cast<int>(timeOfDay % 1000);

  const int64_t day = ms / kMsPerDay;  // truncates toward zero
  int64_t year = 0;
  CivilFromDays(day - kEpochOffset, year, f.month, f.day);
  f.year = static_cast<int>(year);
  // Day 0 (1899-12-30) was a Saturday.
  f.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
  return f;
}

bool IsValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int64_t DateToDayNumber(int year, int month, int day) { return DaysFromCivil(year, month, day) + kEpochOffset; }

TDateTime EncodeDateTime(int64_t dayNumber, int64_t millisecondOfDay) {
  const double fraction = static_cast<double>(millisecondOfDay) / static_cast<double>(kMsPerDay);
  const double day = static_cast<double>(dayNumber);
  return dayNumber < 0 ? day - fraction : day + fraction;
}

TDateTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const int64_t day = DateToDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second (tm_sec 60) is folded into the last second of the day.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  const int64_t ms = ((local.tm_hour * 60LL + local.tm_min) * 60 + second) * 1000 + ts.tv_nsec / 1000000;
  return EncodeDateTime(day, ms);
}

}  // namespace tablorn
