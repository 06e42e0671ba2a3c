#pragma once

#include <string>
#include <string_view>

#include "format/date_time.h"

namespace tablorn {

// Formats a value with the picture language of the regional settings.
// Throws tablorn::Error("Illegal character in format string") on a stray "a".
std::string FormatDateTime(std::string_view format, TDateTime value);
void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime value);

std::string DateToStr(TDateTime value);      // "ddddd"
std::string TimeToStr(TDateTime value);      // "tt"
std::string DateTimeToStr(TDateTime value);  // "c"

}  // namespace tablorn
