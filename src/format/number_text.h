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

}  // namespace tablorn
