// Decimal and Date/Time Extended values, and the canonical texts of typed values.
#pragma once

#include <cstdint>
#include <string>

namespace tablorn::access {

// A Decimal (Numeric) value: an unsigned 96/128-bit magnitude, a sign and the
// column's scale. value = (negative ? -1 : 1) * magnitude / 10^scale.
struct Decimal {
  unsigned __int128 magnitude = 0;
  std::uint8_t scale = 0;
  bool negative = false;
};

// A Date/Time Extended value as Access stores it: whole days since
// 0001-01-01, seconds of the day and 100-nanosecond units of the second.
struct ExtendedDateTime {
  std::int64_t days = 0;
  std::int64_t seconds = 0;
  std::uint32_t ticks = 0;  // 0 .. 9999999
};

// Canonical texts of the typed values, locale-independent.
// "-12.3400": every digit of the scale kept.
void AppendDecimalText(std::string& out, const Decimal& value);
// Currency from ten-thousandths: "-3.2500".
void AppendCurrencyText(std::string& out, std::int64_t tenThousandths);
// "{12345678-9ABC-DEF0-1234-56789ABCDEF0}" from the 16 stored bytes.
void AppendGuidText(std::string& out, const std::uint8_t* bytes16);
// "YYYY-MM-DD HH:MM:SS", with ".mmm" when the value holds milliseconds; the
// day part counts from 1899-12-30 (negative before it), the time of day is
// the fraction's magnitude, rounded to milliseconds. False (and nothing
// appended) outside years 1 to 9999 or for NaN.
bool AppendDateTimeText(std::string& out, double days);
// "YYYY-MM-DD HH:MM:SS.fffffff".
void AppendExtendedDateTimeText(std::string& out, const ExtendedDateTime& value);

// Calendar date of a day count since 0001-01-01 (proleptic Gregorian).
struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};
CivilDate CivilFromDays(std::int64_t daysSinceEpoch0001);

}  // namespace tablorn::access
