// Numbers as decimal text, independent of the C library's locale.
#pragma once

#include <cstdint>
#include <string>

namespace tablorn {

// Decimal digits, a leading "-" for negative numbers, no grouping.
std::string IntToStr(int32_t value);
std::string IntToStr(int64_t value);
void AppendIntToStr(std::string& out, int64_t value);

// General format with 15 significant digits, ties away from zero, the
// given decimal separator; never the C library's locale formatting.
std::string FloatToStr(double value, char decimalSeparator);
void AppendFloatToStr(std::string& out, double value, char decimalSeparator);
// A Currency amount of ten-thousandths with all its digits: no exponent,
// no trailing zeros after the separator, no separator for a whole amount
// ("64942.69", "-99999999999999.9999", "5"); where a double holds the
// amount as 15 digits, the text FloatToStr gives.
void AppendCurrencyText(std::string& out, int64_t tenThousandths, char decimalSeparator);

}  // namespace tablorn
