// Rounding a double to 15 decimal digits: a fast path and an exact fallback.
#include "format/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "format/big_uint.h"

namespace tablorn {
namespace {

constexpr uint64_t kPow10_15 = 1000000000000000ull;
constexpr uint64_t kPow10_16 = 10000000000000000ull;

// Scale exponents k in floor(v * 10^k): v spans 2^-1074 .. 2^1024, and
// k = 15 - floor(log10 v) rounded down from the binary exponent.
constexpr int kMinPow = -293;
constexpr int kMaxPow = 340;

// 10^k ~= mantissa * 2^shift with mantissa in [2^127, 2^128), truncated:
// the true value lies in [mantissa, mantissa + 1) * 2^shift.
struct Pow10Entry {
  uint64_t hi = 0;
  uint64_t lo = 0;
  int shift = 0;
};

Pow10Entry TopBits(BigUint value, int extraShift) {
  Pow10Entry entry;
  const int length = value.BitLength();
  entry.hi = value.Bits64(length - 64);
  entry.lo = value.Bits64(length - 128);
  entry.shift = length - 128 + extraShift;
  return entry;
}

struct Pow10Table {
  std::array<Pow10Entry, kMaxPow - kMinPow + 1> entries;

  Pow10Table() {
    BigUint power(1);
    for (int k = 0; k <= kMaxPow; ++k) {
      entries[k - kMinPow] = TopBits(power, 0);
      power.MulSmall(10);
    }
    // floor(2^S / 10^j) by repeated division by 10 stays exact (floors compose).
    constexpr int kScale = 1150;
    BigUint inverse(1);
    inverse.ShiftLeft(kScale);
    for (int j = 1; j <= -kMinPow; ++j) {
      inverse.DivSmall(10);
      entries[-j - kMinPow] = TopBits(inverse, -kScale);
    }
  }
};

const Pow10Table& Table() {
  static const Pow10Table table;
  return table;
}

struct Binary {
  uint64_t mantissa;  // > 0
  int exponent;       // value = mantissa * 2^exponent
};

Binary Decompose(double magnitude) {
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & ((1ull << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (1ull << 52), biased - 1075};
}

// floor(log10 2^e) for the binary exponents of doubles.
int FloorLog10Pow2(int e) { return (e * 78913) >> 18; }

uint64_t FloorScaledExact(Binary b, int k) {
  BigUint x(b.mantissa);
  if (k > 0) x.MulPow10(k);
  if (b.exponent > 0) x.ShiftLeft(b.exponent);
  if (k < 0) x.DivPow10(-k);
  if (b.exponent < 0) x.ShiftRight(-b.exponent);
  return x.Bits64(0);
}

// floor(mantissa * 2^exponent * 10^k) through the 128-bit table; false when
// the approximation lies too close below an integer to decide.
bool FloorScaledFast(Binary b, int k, uint64_t& result) {
  const Pow10Entry& p = Table().entries[k - kMinPow];
  using u128 = unsigned __int128;
  const u128 low = static_cast<u128>(b.mantissa) * p.lo;
  const u128 high = static_cast<u128>(b.mantissa) * p.hi;
  uint64_t w[3];
  w[0] = static_cast<uint64_t>(low);
  const u128 mid = (low >> 64) + static_cast<uint64_t>(high);
  w[1] = static_cast<uint64_t>(mid);
  w[2] = static_cast<uint64_t>(high >> 64) + static_cast<uint64_t>(mid >> 64);
  // The product is >= 2^127 and the result < 2^57, so shift lies in [71, 181].
  const int shift = -(b.exponent + p.shift);
  auto bits64 = [&w](int offset) -> uint64_t {
    const int word = offset / 64;
    const int part = offset % 64;
    const uint64_t a = word < 3 ? w[word] : 0;
    const uint64_t c = word + 1 < 3 ? w[word + 1] : 0;
    return part == 0 ? a : (a >> part) | (c << (64 - part));
  };
  // The truncated table value makes the product low by less than
  // mantissa * 2^-shift <= 2^-70 of a unit; only a fraction that close to 1
  // could hide a carry into the integer part.
  const uint64_t fraction = bits64(shift - 64);
  if (fraction == ~0ull) return false;
  result = bits64(shift);
  return true;
}

TDecimal15 Round(Binary b, bool exact) {
  const int log2 = b.exponent + 63 - std::countl_zero(b.mantissa);
  int e = FloorLog10Pow2(log2);  // 10^e <= value < 20 * 10^e
  const int k = 15 - e;
  uint64_t n = 0;
  if (exact || !FloorScaledFast(b, k, n)) n = FloorScaledExact(b, k);
  if (n >= kPow10_16) {
    n /= 10;
    ++e;
  }
  uint64_t digits = n / 10;
  if (n % 10 >= 5) ++digits;
  if (digits == kPow10_15) {
    digits /= 10;
    ++e;
  }
  return {digits, e};
}

// The powers of ten that doubles hold exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPow10 = 22;

}  // namespace

bool ShortDecimal15(double magnitude, TDecimal15& out) {
  // Past 10^15 the text has an exponent and rarely a short decimal; below
  // 10^-8 the scale 10^k is no exact double.
  if (!(magnitude >= 1e-8 && magnitude < 1e15)) return false;
  const Binary b = Decompose(magnitude);
  // A guess of floor(log10): only the scale depends on it, the check below
  // stands on its own.
  const int e = FloorLog10Pow2(b.exponent + 52);
  // The guess may be one low: at 10^-8 it asks for 10^23, one past the table.
  int k = std::min(14 - e, kMaxExactPow10);
  // The candidate m = round(magnitude * 10^k): a decimal m * 10^-k that
  // reads back as this double lies within 0.25 of the rounded product.
  double m = std::nearbyint(magnitude * kExactPow10[k]);
  if (m >= static_cast<double>(kPow10_15)) {
    if (k == 0) return false;
    --k;
    m = std::nearbyint(magnitude * kExactPow10[k]);
  }
  // m < 2^53 and 10^k are exact doubles, so the quotient is the correctly
  // rounded value of m * 10^-k: equal only if the decimal reads back as this double.
  if (m >= static_cast<double>(kPow10_15) || m / kExactPow10[k] != magnitude) return false;
  auto digits = static_cast<uint64_t>(m);
  while (digits < kPow10_15 / 10) {
    digits *= 10;
    ++k;
  }
  out = {digits, 14 - k};
  return true;
}

TDecimal15 RoundTo15Digits(double magnitude) {
  TDecimal15 d;
  if (ShortDecimal15(magnitude, d)) return d;
  return Round(Decompose(magnitude), false);
}

TDecimal15 RoundTo15DigitsExact(double magnitude) { return Round(Decompose(magnitude), true); }

}  // namespace tablorn
