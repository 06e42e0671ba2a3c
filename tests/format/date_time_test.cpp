/*
 * Checks the conversion between calendar dates and TDateTime, a double that counts days from
 * 1899-12-30 and holds the time of day in its fraction. Decoding is first held against a table of
 * known fields, and day numbers and encoding against known values. The round trip then joins both
 * directions; the fixed values are needed beside it because errors that cancel out would pass it.
 * Now is checked by decoding it between two readings of the system clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "format/date_time.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// The fields are listed as year, month, day, hour, minute, second, millisecond and day of week,
// which runs from 1 for Sunday to 7 for Saturday.
struct DecodeCase {
  double value;
  TDateTimeFields fields;
};

void ExpectFields(const TDateTimeFields& actual, const TDateTimeFields& expected, double value) {
  SCOPED_TRACE(testing::Message() << "value " << value);
  EXPECT_EQ(actual.year, expected.year);
  EXPECT_EQ(actual.month, expected.month);
  EXPECT_EQ(actual.day, expected.day);
  EXPECT_EQ(actual.hour, expected.hour);
  EXPECT_EQ(actual.minute, expected.minute);
  EXPECT_EQ(actual.second, expected.second);
  EXPECT_EQ(actual.millisecond, expected.millisecond);
  EXPECT_EQ(actual.dayOfWeek, expected.dayOfWeek);
}

// A time that rounds up to 86400000 ms carries one day away from zero. The last case starts from
// day -1, 29 December, and so ends on day -2, 28 December, at midnight.
TEST(DecodeDateTime, SplitsIntoCalendarFields) {
  const double halfMs = std::ldexp(1.0, -11);  // 42187.5 ms exactly
  const DecodeCase cases[] = {
      {0, {1899, 12, 30, 0, 0, 0, 0, 7}},
      {1, {1899, 12, 31, 0, 0, 0, 0, 1}},
      {2, {1900, 1, 1, 0, 0, 0, 0, 2}},
      {61, {1900, 3, 1, 0, 0, 0, 0, 5}},  // 1900 is no leap year
      {42362, {2015, 12, 24, 0, 0, 0, 0, 5}},
      {42362.4375, {2015, 12, 24, 10, 30, 0, 0, 5}},
      {2958465 + 86399999.0 / 86400000, {9999, 12, 31, 23, 59, 59, 999, 6}},
      // Before 1899-12-30 the day truncates toward zero and the time of day
      // comes from the magnitude.
      {-1.5, {1899, 12, 29, 12, 0, 0, 0, 6}},
      {-0.25, {1899, 12, 30, 6, 0, 0, 0, 7}},
      {-693593, {1, 1, 1, 0, 0, 0, 0, 2}},
      // Milliseconds round half away from zero, from the exact product.
      {halfMs, {1899, 12, 30, 0, 0, 42, 188, 7}},
      {-halfMs, {1899, 12, 30, 0, 0, 42, 188, 7}},
      {std::nextafter(halfMs, 0.0), {1899, 12, 30, 0, 0, 42, 187, 7}},
      // A fraction of a millisecond before midnight is the next midnight.
      {42362 + 86399999.6 / 86400000, {2015, 12, 25, 0, 0, 0, 0, 6}},
      {-(1 + 86399999.6 / 86400000), {1899, 12, 28, 0, 0, 0, 0, 5}},
  };
  for (const DecodeCase& c : cases) ExpectFields(DecodeDateTime(c.value), c.fields, c.value);
}

// NaN compares false with every bound, so a range check has to be written to refuse it. 2e8 still
// fits a 32-bit integer but lies far beyond 2958465, the last day of year 9999.
TEST(DecodeDateTime, RejectsValuesWithoutACalendarDate) {
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300, 2e8}) {
    EXPECT_THROW(DecodeDateTime(v), Error) << v;
  }
}

// 2000 is a leap year because 400 divides it, 1900 is not because only 100 does. The refused years
// 0 and 10000 are tried on the days next to the valid range.
TEST(CalendarDates, ValidityFollowsTheGregorianRules) {
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_TRUE(IsValidDate(2024, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_TRUE(IsValidDate(1, 1, 1));
  EXPECT_TRUE(IsValidDate(9999, 12, 31));
  EXPECT_FALSE(IsValidDate(0, 12, 31));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
  EXPECT_FALSE(IsValidDate(2015, 13, 1));
  EXPECT_FALSE(IsValidDate(2015, 0, 1));
  EXPECT_FALSE(IsValidDate(2015, 4, 31));
  EXPECT_FALSE(IsValidDate(2015, 4, 0));
}

TEST(CalendarDates, DayNumbersAndEncodingRoundTrip) {
  EXPECT_EQ(DateToDayNumber(1899, 12, 30), 0);
  EXPECT_EQ(DateToDayNumber(2015, 12, 24), 42362);
  EXPECT_EQ(DateToDayNumber(1, 1, 1), -693593);
  EXPECT_EQ(DateToDayNumber(9999, 12, 31), 2958465);
  // For a negative day the time is subtracted: 43200000 ms is half a day, and day -1 gives -1.5,
  // not -0.5.
  EXPECT_DOUBLE_EQ(EncodeDateTime(-1, 43200000), -1.5);
  EXPECT_DOUBLE_EQ(EncodeDateTime(42362, 37800000), 42362.4375);

  const int dates[][3] = {{1, 1, 1},    {1600, 2, 29},  {1899, 12, 29}, {1899, 12, 30},
                          {1970, 1, 1}, {2015, 12, 24}, {9999, 12, 31}};
  for (const auto& d : dates) {
    // The last millisecond is the hardest to keep. Near day 2958465 neighbouring doubles lie 2^-31
    // of a day apart, about 0.04 ms, so rounding to the millisecond still restores it.
    for (int64_t ms : {int64_t{0}, int64_t{1}, int64_t{43200000}, int64_t{86399999}}) {
      const TDateTimeFields f = DecodeDateTime(EncodeDateTime(DateToDayNumber(d[0], d[1], d[2]), ms));
      EXPECT_EQ(f.year, d[0]);
      EXPECT_EQ(f.month, d[1]);
      EXPECT_EQ(f.day, d[2]);
      EXPECT_EQ(((f.hour * 60 + f.minute) * 60 + f.second) * 1000 + f.millisecond, ms);
    }
  }
}

TEST(CalendarDates, NowIsTheLocalClock) {
  const std::time_t before = std::time(nullptr);
  const TDateTimeFields f = DecodeDateTime(Now());
  const std::time_t after = std::time(nullptr);
  std::tm a{};
  std::tm b{};
  // localtime_r fills the caller's struct, so the second call cannot overwrite the first result.
  localtime_r(&before, &a);
  localtime_r(&after, &b);
  const auto seconds = [](int y, int mo, int d, int h, int mi, int s) {
    return ((DateToDayNumber(y, mo, d) * 24 + h) * 60 + mi) * 60 + s;
  };
  const int64_t now = seconds(f.year, f.month, f.day, f.hour, f.minute, f.second);
  EXPECT_GE(now, seconds(a.tm_year + 1900, a.tm_mon + 1, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec));
  // time() truncates to the second while decoding rounds to the millisecond:
  // a clock read in the last half millisecond of a second decodes as the next.
  EXPECT_LE(now, seconds(b.tm_year + 1900, b.tm_mon + 1, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec) + 1);
}

}  // namespace
}  // namespace tablorn
