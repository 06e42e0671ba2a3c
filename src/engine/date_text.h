// Reading a date and time from text as Access does, in the order the settings give.
#pragma once

#include <optional>
#include <string_view>

#include "format/date_time.h"
#include "format/format_settings.h"

namespace tablorn::engine::detail {

// The order of day, month and year in an all-numeric date.
enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

// The order of the settings' short date picture.
DateOrder LocaleDateOrder(const TFormatSettings& settings);

// Reads a date and/or time as Access does: numeric dates in `order` (a year
// of three or four digits first means year-month-day; when the order gives
// no valid date, day and month are tried the other way round), month names
// (English and the settings'), times h[:nn[:ss]] with AM/PM (English and
// the settings'), the settings' date and time separators. Two-digit years
// 0-29 are 2000-2029, 30-99 1930-1999; a missing year is the current one; a
// time alone lies on day 0. Nothing else may follow. The settings' texts are
// in UTF-8, as `text` is.
std::optional<TDateTime> ParseDateText(std::string_view text, DateOrder order, const TFormatSettings& settings);

}  // namespace tablorn::engine::detail
