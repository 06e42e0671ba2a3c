// A double rounded to 15 significant decimal digits.
#pragma once

#include <cstdint>

namespace tablorn {

// A positive finite double rounded to 15 significant decimal digits:
// value ~= digits * 10^(exponent - 14), digits in [10^14, 10^15).
struct TDecimal15 {
  uint64_t digits = 0;
  int exponent = 0;
};

// Rounds the exact binary value of `magnitude` (> 0, finite) to 15 digits,
// a 16th digit of 5 or more rounding up. Fast 128-bit path with an exact
// big-integer fallback near integer boundaries.
TDecimal15 RoundTo15Digits(double magnitude);

// The 15-digit rounding of `magnitude` (> 0, finite) when a decimal of at
// most 15 significant digits reads back as exactly this double, as values
// typed or stored as decimals do; false for the others. Then the decimal is
// the rounding itself: the double lies closer to it than half a unit of its
// 15th digit. A few multiplications instead of the 128-bit table.
bool ShortDecimal15(double magnitude, TDecimal15& out);

// The same, always through exact big-integer arithmetic (slow).
TDecimal15 RoundTo15DigitsExact(double magnitude);

}  // namespace tablorn
