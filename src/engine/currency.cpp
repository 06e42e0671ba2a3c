#include "engine/currency.h"

#include <cmath>

namespace tablorn::engine::detail {

std::optional<int64_t> DivideRounded(__int128 numerator, __int128 divisor) {
  if (divisor < 0) {
    numerator = -numerator;
    divisor = -divisor;
  }
  __int128 q = numerator / divisor;
  const __int128 r = numerator % divisor;  // the sign of the numerator
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice > divisor || (twice == divisor && q % 2 != 0)) q += r < 0 ? -1 : 1;
  if (q > INT64_MAX || q < INT64_MIN) return std::nullopt;
  return static_cast<int64_t>(q);
}

std::optional<int64_t> MultiplyCurrency(int64_t a, int64_t b) {
  return DivideRounded(static_cast<__int128>(a) * b, kCurrencyScale);
}

std::optional<int64_t> CurrencyOf(double value) {
  const double scaled = std::nearbyint(value * static_cast<double>(kCurrencyScale));
  // 2^63 is exact as a double; INT64_MAX is not.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) return std::nullopt;
  return static_cast<int64_t>(scaled);
}

}  // namespace tablorn::engine::detail
