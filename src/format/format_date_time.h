// Date-time values formatted with the regional settings' pictures.
#pragma once

#include <string>
#include <string_view>

#include "format/date_time.h"
#include "format/regional_settings.h"

namespace tablorn {

// Formats a value with the picture language of the regional settings; the
// text holds at most 255 characters. Throws tablorn::Error("Illegal
// character in format string") on a stray "a" (then `out` is unchanged),
// and the errors of DecodeDateTime.
// The limit counts characters of the settings' code page.
std::string FormatDateTime(std::string_view format, TDateTime value, const RegionalSettings& regional);
// Appends the text to `out` without any other allocation; the 255-character
// limit counts only the appended text.
void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime value, const RegionalSettings& regional);

namespace detail {
// The length of the AM/PM marker at i ("AM/PM", "AMPM" or "A/P", any case), else 0.
size_t AmPmLength(std::string_view format, size_t i);
// Whether the hours go on the 12-hour clock: an AM/PM marker outside quotes.
bool UsesTwelveHours(std::string_view format);
}  // namespace detail

std::string DateToStr(TDateTime value, const RegionalSettings& regional);      // "ddddd"
std::string DateTimeToStr(TDateTime value, const RegionalSettings& regional);  // "c"

}  // namespace tablorn
