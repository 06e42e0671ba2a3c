// The canonical texts of Decimal, Currency, GUID and date values.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "access/bytes.h"
#include "access/values.h"

namespace tablorn::access {
namespace {

// Days from 0001-01-01 to 1899-12-30, and to 1970-01-01.
constexpr std::int64_t kDays0001To1899 = 693593;
constexpr std::int64_t kDays0001To1970 = 719162;

void AppendPadded(std::string& out, std::uint64_t value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

void AppendDateAndTime(std::string& out, const CivilDate& d, std::int64_t secondOfDay) {
  AppendPadded(out, static_cast<std::uint64_t>(d.year), 4);
  out.push_back('-');
  AppendPadded(out, d.month, 2);
  out.push_back('-');
  AppendPadded(out, d.day, 2);
  out.push_back(' ');
  AppendPadded(out, static_cast<std::uint64_t>(secondOfDay / 3600), 2);
  out.push_back(':');
  AppendPadded(out, static_cast<std::uint64_t>(secondOfDay / 60 % 60), 2);
  out.push_back(':');
  AppendPadded(out, static_cast<std::uint64_t>(secondOfDay % 60), 2);
}

}  // namespace

CivilDate CivilFromDays(std::int64_t daysSince0001) {
  // Howard Hinnant's algorithm, counted from 0000-03-01.
  const std::int64_t z = daysSince0001 - kDays0001To1970 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<std::uint64_t>(z - era * 146097);
  const std::uint64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint64_t mp = (5 * doy + 2) / 153;
  const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{year, month, day};
}

void AppendDecimalText(std::string& out, const Decimal& value) {
  char digits[48];
  int n = 0;
  unsigned __int128 m = value.magnitude;
  do {
    digits[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  } while (m != 0);
  while (n <= value.scale) digits[n++] = '0';
  if (value.negative && value.magnitude != 0) out.push_back('-');
  for (int i = n - 1; i >= 0; --i) {
    out.push_back(digits[i]);
    if (i == value.scale && i != 0) out.push_back('.');
  }
}

void AppendCurrencyText(std::string& out, std::int64_t tenThousandths) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(tenThousandths);
  if (tenThousandths < 0) {
    out.push_back('-');
    magnitude = ~magnitude + 1;
  }
  AppendPadded(out, magnitude / 10000, 1);
  out.push_back('.');
  AppendPadded(out, magnitude % 10000, 4);
}

void AppendGuidText(std::string& out, const std::uint8_t* b) {
  static const char kHex[] = "0123456789ABCDEF";
  // The first three groups are little-endian numbers, the rest bytes.
  static const int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  out.push_back('{');
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[kOrder[i]] >> 4]);
    out.push_back(kHex[b[kOrder[i]] & 15]);
  }
  out.push_back('}');
}

bool AppendDateTimeText(std::string& out, double days) {
  if (!std::isfinite(days) || std::fabs(days) > 3000000.0) return false;
  std::int64_t day = static_cast<std::int64_t>(std::trunc(days));
  std::int64_t ms = std::llround(std::fabs(days - static_cast<double>(day)) * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    ++day;
  }
  const CivilDate d = CivilFromDays(day + kDays0001To1899);
  if (d.year < 1 || d.year > 9999) return false;
  AppendDateAndTime(out, d, ms / 1000);
  if (ms % 1000 != 0) {
    out.push_back('.');
    AppendPadded(out, static_cast<std::uint64_t>(ms % 1000), 3);
  }
  return true;
}

void AppendExtendedDateTimeText(std::string& out, const ExtendedDateTime& value) {
  const CivilDate d = CivilFromDays(value.days + value.seconds / 86400);
  AppendDateAndTime(out, d, value.seconds % 86400);
  out.push_back('.');
  AppendPadded(out, value.ticks, 7);
}

}  // namespace tablorn::access
