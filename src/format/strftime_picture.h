// The locale's strftime date and time formats read for the regional settings.
#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// Helpers that read the locale's strftime date and time formats (D_FMT,
// T_FMT) as the regional settings need them. Pure functions of their text.

// Replaces %D, %F, %T, %R and %r by the conversions they stand for; %r
// becomes `ampmFormat` (the locale's T_FMT_AMPM), or "%I:%M:%S %p" when that
// is empty.
std::string ExpandStrftimeComposites(std::string_view format, std::string_view ampmFormat);

// The literal text between the first two adjacent date fields (%d %e %m %y
// %Y %C %b %h %B %a %A) or time fields (%H %I %k %l %M %S) that are
// separated by something; empty when there is none.
std::string FieldSeparatorText(std::string_view expandedFormat, bool timeFields);

// The date format as a picture of FormatDateTime: %d dd, %e d, %m MM, %y yy,
// %Y yyyy, %b MMM, %B MMMM, %a ddd, %A dddd; literal text is copied, quoted
// where FormatDateTime would read it as a token. A literal "/" stays a date
// separator only when `dateSeparator` is "/".
std::string DatePictureFromStrftime(std::string_view expandedFormat, std::string_view dateSeparator);

// Whether the first hour conversion of a time format pads with a zero:
// %H and %I do, %k and %l do not (flags "-", "_" and "0" respected).
bool HourHasLeadingZero(std::string_view expandedFormat);

}  // namespace tablorn
