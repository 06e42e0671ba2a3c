// Converting the ODBC date, time and timestamp structures to date-time values.
#include "odbc/date_value.h"

#include "odbc/odbc_error.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

int64_t ValidDayNumber(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) {
    throw Error(FormatMessage("%d-%d-%d is not a valid date specification", {year, month, day}));
  }
  return DateToDayNumber(year, month, day);
}

}  // namespace

TDateTime DateValue(const SQL_DATE_STRUCT& date) {
  return static_cast<TDateTime>(ValidDayNumber(date.year, date.month, date.day));
}

TDateTime TimeValue(const SQL_TIME_STRUCT& time) {
  const double ms = time.hour * 3600000.0 + time.minute * 60000.0 + time.second * 1000.0;
  return ms / 86400000.0;
}

TDateTime TimestampValue(const SQL_TIMESTAMP_STRUCT& ts) {
  const int64_t day = ValidDayNumber(ts.year, ts.month, ts.day);
  const int ms = static_cast<int>(ts.fraction / 1000000);
  if (ts.hour >= 24 || ts.minute >= 60 || ts.second >= 60 || ms >= 1000) {
    throw Error(FormatMessage("%d:%d:%d.%d is not a valid time specification", {ts.hour, ts.minute, ts.second, ms}));
  }
  const double fraction = (ts.hour * 3600000.0 + ts.minute * 60000.0 + ts.second * 1000.0 + ms) / 86400000.0;
  return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

}  // namespace tablorn
