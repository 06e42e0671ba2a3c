// The texts Access makes of values (CStr), and numbers read from text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "format/date_time.h"
#include "format/regional_settings.h"

namespace tablorn::engine::detail {

// The text Access makes of a value (CStr): numbers with up to 15 significant
// digits and the settings' decimal separator, dates in the short date form
// with the time unless it is midnight (a time alone on day 0), Yes/No as
// True or False.
void AppendNumberText(std::string& out, double value, char decimalSeparator);
void AppendDateText(std::string& out, TDateTime value, const RegionalSettings& regional);
inline const char* BooleanText(bool value) { return value ? "True" : "False"; }

// A number written as text, read as Access converts text to a number: blanks
// around it, a sign, the given decimal separator and its thousands
// separator, an exponent, &H and &O prefixes. Nothing else may follow.
std::optional<double> ParseNumberText(std::string_view text, char decimalSeparator);

// Val: the number at the start of a text, blanks anywhere ignored, always
// with "." as the decimal point; 0 when there is none, an infinity of its
// sign when it is beyond a double's range.
double ValOfText(std::string_view text);

// The thousands separator that goes with a decimal separator: "." where
// that is ",", else ",".
char ThousandsSeparator(char decimalSeparator);

}  // namespace tablorn::engine::detail
