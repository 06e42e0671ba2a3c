// Decimal arithmetic on Access's exact values: up to 28 digits, scale 0..28, held in SQLite as their text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "access/values.h"

namespace tablorn::engine::detail {

// Digits a Decimal holds; a result needing more integer digits is an Overflow.
inline constexpr int kDecimalDigits = 28;

// A Decimal's text as the engine holds it inside SQLite: "[-]digits[.digits]"
// with exactly `scale` digits after the point, no leading zeros and no sign
// on zero ("0.50", "-12", "3.000"), as access::AppendDecimalText writes it.
// Read leniently (a sign, leading zeros, the given separator); nullopt for
// any other text, more than 28 digits or more than 28 decimals.
std::optional<access::Decimal> ParseDecimal(std::string_view text, char separator = '.');

// Numeric order of two Decimals, whatever their scales: <0, 0, >0.
int CompareDecimals(const access::Decimal& a, const access::Decimal& b);

// Access's results: a sum or difference keeps the larger scale, a product
// the sum of the scales; a result of more than 28 digits loses decimals,
// rounded half to even; nullopt (Overflow) when the integer part does not fit.
std::optional<access::Decimal> AddDecimals(const access::Decimal& a, const access::Decimal& b);
std::optional<access::Decimal> MultiplyDecimals(const access::Decimal& a, const access::Decimal& b);
// A quotient of Decimals (the divisor not zero): 28 significant digits, or
// 28 decimals where the value is below 1, rounded half to even as a
// product is, trailing zeros dropped; nullopt (Overflow) when it does not fit.
std::optional<access::Decimal> DivideDecimals(const access::Decimal& a, const access::Decimal& b);
// A Decimal at `places` decimals or fewer: Round's half to even, Int's
// floor, Fix's truncation.
enum class DecimalRounding { kHalfEven, kFloor, kTruncate };
access::Decimal RoundDecimal(const access::Decimal& value, int places, DecimalRounding rule);
// \ and Mod on the operands rounded half to even to whole numbers: the
// quotient truncated, the remainder with the dividend's sign; nullopt when
// the divisor rounds to zero.
std::optional<access::Decimal> IntDivideDecimals(const access::Decimal& a, const access::Decimal& b);
std::optional<access::Decimal> ModDecimals(const access::Decimal& a, const access::Decimal& b);
// A whole number, a Currency amount's ten-thousandths and a double (15
// significant digits, as CDec reads one) as Decimals.
access::Decimal DecimalOfWhole(int64_t value);
access::Decimal DecimalOfCurrency(int64_t tenThousandths);
std::optional<access::Decimal> DecimalOfDouble(double value);
double DoubleOfDecimal(const access::Decimal& value);

// An exact running sum of Decimals (Sum, Avg), wider than one value so that
// only the total must fit. Plain data: SQLite's aggregate context holds it
// zeroed and only 8-byte aligned.
struct DecimalSum {
  uint64_t limbs[4];  // the magnitude, least significant first
  bool negative;
  uint8_t scale;
  bool seen;
};
// False when the sum leaves every Decimal's range far behind (Overflow).
bool AddToSum(DecimalSum& sum, const access::Decimal& value);
std::optional<access::Decimal> SumTotal(const DecimalSum& sum);
// The mean: as many decimals as 28 digits hold, rounded half to even,
// trailing zeros dropped.
std::optional<access::Decimal> SumMean(const DecimalSum& sum, int64_t count);

}  // namespace tablorn::engine::detail
