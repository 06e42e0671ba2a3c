#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "format/date_time.h"

namespace tablorn::engine::detail {

// The text Access makes of a value (CStr): numbers with up to 15 significant
// digits and the locale's decimal separator, dates in the short date form
// with the time unless it is midnight (a time alone on day 0), Yes/No as
// True or False.
void AppendNumberText(std::string& out, double value);
void AppendDateText(std::string& out, TDateTime value);
inline const char* BooleanText(bool value) { return value ? "True" : "False"; }

// A number written as text, read as Access converts text to a number: blanks
// around it, a sign, the locale's decimal and thousands separators, an
// exponent, &H and &O prefixes. Nothing else may follow.
std::optional<double> ParseNumberText(std::string_view text);

// Val: the number at the start of a text, blanks anywhere ignored, always
// with "." as the decimal point; 0 when there is none, an infinity of its
// sign when it is beyond a double's range.
double ValOfText(std::string_view text);

// The locale's thousands separator: "." where the decimal separator is ",".
char ThousandsSeparator();

}  // namespace tablorn::engine::detail
