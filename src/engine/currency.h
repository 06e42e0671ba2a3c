// Currency arithmetic on int64 ten-thousandths: exact, rounded half to even where Access rounds.
#pragma once

#include <cstdint>
#include <optional>

namespace tablorn::engine::detail {

// Ten-thousandths per unit.
inline constexpr int64_t kCurrencyScale = 10000;

// The quotient `numerator / divisor` rounded half to even; nullopt when it
// does not fit int64 (Access's Overflow).
std::optional<int64_t> DivideRounded(__int128 numerator, __int128 divisor);

// A product of two Currency amounts, rounded half to even to four decimals.
std::optional<int64_t> MultiplyCurrency(int64_t a, int64_t b);

// A number as Currency (CCur): rounded half to even to four decimals;
// nullopt outside Currency's range.
std::optional<int64_t> CurrencyOf(double value);

}  // namespace tablorn::engine::detail
