#pragma once

#include <optional>
#include <string_view>

#include "format/date_time.h"

namespace tablorn::engine::detail {

// The order of day, month and year in an all-numeric date.
enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

// The order of the locale's short date picture.
DateOrder LocaleDateOrder();

// Reads a date and/or time as Access does: numeric dates in `order` (a year
// of three or four digits first means year-month-day; when the order gives
// no valid date, day and month are tried the other way round), month names
// (English and the locale's), times h[:nn[:ss]] with AM/PM. Two-digit years
// 0-29 are 2000-2029, 30-99 1930-1999; a missing year is the current one; a
// time alone lies on day 0. Nothing else may follow.
std::optional<TDateTime> ParseDateText(std::string_view text, DateOrder order);

}  // namespace tablorn::engine::detail
