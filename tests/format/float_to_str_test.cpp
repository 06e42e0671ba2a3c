#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "format/decimal_digits.h"
#include "format/number_text.h"
#include "support/locale_scope.h"

namespace tablorn {
namespace {

struct FloatCase {
  double value;
  const char* text;
};

TEST(FloatToStr, FifteenSignificantDigitsTiesAwayFromZero) {
  const FloatCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {1500, "1500"},
      {0.1, "0.1"},
      {12.3, "12.3"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.00001, "0.00001"},
      {1.5e-5, "0.000015"},
      {0.0001234, "0.0001234"},
      {0.000001, "1E-6"},
      {1.5e-7, "1.5E-7"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {999999999999999.0, "999999999999999"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1.23456789012346e15, "1.23456789012346E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {static_cast<double>(0.1f), "0.100000001490116"},
      {std::ldexp(1.0, -22), "2.38418579101563E-7"},  // exactly ...5625: a tie
      {100000000000000.5, "100000000000001"},         // tie at the last digit
      {-100000000000000.5, "-100000000000001"},
      {10000000000000050.0, "1.00000000000001E16"},  // a tie above 2^53
      {9999999999999996.0, "1E16"},                  // carry into the exponent
      {0.9999999999999999, "1"},
      {DBL_MAX, "1.79769313486232E308"},
      {DBL_MIN, "2.2250738585072E-308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::numeric_limits<double>::quiet_NaN(), "Nan"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(FloatToStr(c.value, '.'), c.text) << "value " << c.value;
  }
}

TEST(FloatToStr, UsesOnlyTheGivenDecimalSeparator) {
  EXPECT_EQ(FloatToStr(1.5, ','), "1,5");
  EXPECT_EQ(FloatToStr(-0.25, ','), "-0,25");
  EXPECT_EQ(FloatToStr(1234567.0, ','), "1234567");  // never a thousands separator
  EXPECT_EQ(FloatToStr(1.5e-7, ','), "1,5E-7");
  EXPECT_EQ(FloatToStr(std::ldexp(1.0, -22), ','), "2,38418579101563E-7");
  std::string out = "x=";
  AppendFloatToStr(out, 0.5, ',');
  EXPECT_EQ(out, "x=0,5");
}

// The C library's own formatting follows LC_NUMERIC; ours must not.
TEST(FloatToStr, IgnoresTheCLibraryLocale) {
  test::LocaleScope locale("de_DE.UTF-8");
  ASSERT_LOCALE(locale, "de_DE.UTF-8");
  EXPECT_EQ(FloatToStr(1.5, '.'), "1.5");
  EXPECT_EQ(FloatToStr(2.0 / 3, '.'), "0.666666666666667");
}

// The 15 digits and exponent that the rounding rule gives, read from the
// C library's exact expansion ("%.40e" in the C locale); false when its own
// rounding at the 41st digit could have carried into the first 16.
bool ExpectedDigits(double magnitude, TDecimal15& expected) {
  char text[64];
  std::snprintf(text, sizeof text, "%.40e", magnitude);
  std::string digits;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  if (digits.find_first_not_of('9', 16) == std::string::npos) return false;
  uint64_t n = std::stoull(digits.substr(0, 15));
  int e = exponent;
  if (digits[15] >= '5') ++n;
  if (n == 1000000000000000ull) {
    n /= 10;
    ++e;
  }
  expected = {n, e};
  return true;
}

void ExpectMatchesOracle(double magnitude) {
  TDecimal15 expected;
  if (!ExpectedDigits(magnitude, expected)) return;
  const TDecimal15 fast = RoundTo15Digits(magnitude);
  const TDecimal15 exact = RoundTo15DigitsExact(magnitude);
  ASSERT_EQ(fast.digits, expected.digits) << magnitude;
  ASSERT_EQ(fast.exponent, expected.exponent) << magnitude;
  ASSERT_EQ(exact.digits, expected.digits) << magnitude;
  ASSERT_EQ(exact.exponent, expected.exponent) << magnitude;
}

TEST(FloatToStr, DigitsAgreeWithExactExpansionOverTheWholeRange) {
  test::LocaleScope locale("C");
  ASSERT_LOCALE(locale, "C");
  std::mt19937_64 random(20151224);
  for (int i = 0; i < 100000; ++i) {
    const double v = std::bit_cast<double>(random() & 0x7fffffffffffffffull);
    if (!std::isfinite(v) || v == 0) continue;
    ExpectMatchesOracle(v);
  }
  // Every binary exponent, and the powers of ten (exact integers after scaling).
  for (int e = -1074; e <= 1023; ++e) ExpectMatchesOracle(std::ldexp(1.0, e));
  for (int e = -323; e <= 308; ++e) ExpectMatchesOracle(std::pow(10.0, e));
}

// Decimal texts that sit exactly on, or one binary step beside, a tie after
// the 15th digit: the hardest cases for the fast path.
TEST(FloatToStr, DigitsAgreeWithExactExpansionNearTies) {
  test::LocaleScope locale("C");
  ASSERT_LOCALE(locale, "C");
  std::mt19937_64 random(42);
  std::uniform_int_distribution<uint64_t> digits(100000000000000ull, 999999999999999ull);
  std::uniform_int_distribution<int> exponent(-330, 290);  // subnormals to near the top
  for (int i = 0; i < 20000; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(digits(random)), exponent(random));
    const double v = std::strtod(text, nullptr);
    ExpectMatchesOracle(v);
    ExpectMatchesOracle(std::nextafter(v, 0.0));
    ExpectMatchesOracle(std::nextafter(v, INFINITY));
  }
  // Whole numbers: 16-digit integers ending in 5 are exact ties, and ten
  // times them ties with 17 digits.
  for (uint64_t n = 1000000000000005ull; n < 1000000000000005ull + 2000; n += 10) {
    ExpectMatchesOracle(static_cast<double>(n));
    ExpectMatchesOracle(static_cast<double>(n * 10));
  }
}

// The short-decimal path against the exact expansion: it must take every
// decimal of up to 15 digits in its range (else it saves nothing) and give
// the oracle's digits for whatever it takes, the neighbours of such decimals,
// Singles and whole numbers included.
TEST(FloatToStr, ShortDecimalPathTakesShortDecimalsAndAgreesWithExactExpansion) {
  test::LocaleScope locale("C");
  ASSERT_LOCALE(locale, "C");
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> length(1, 15);
  std::uniform_int_distribution<int> exponent(-8, 14);
  int taken = 0;
  const auto check = [&taken](double v, bool mustTake) {
    TDecimal15 expected;
    if (!ExpectedDigits(v, expected)) return;
    TDecimal15 fast;
    const bool took = ShortDecimal15(v, fast);
    if (mustTake) {
      EXPECT_TRUE(took) << v;
    }
    if (!took) return;
    ++taken;
    ASSERT_EQ(fast.digits, expected.digits) << v;
    ASSERT_EQ(fast.exponent, expected.exponent) << v;
  };
  for (int i = 0; i < 200000; ++i) {
    const int n = length(random);
    std::string digits = std::to_string(1 + random() % 9);
    for (int d = 1; d < n; ++d) digits += static_cast<char>('0' + random() % 10);
    const int e = exponent(random);
    // digits * 10^(e - n + 1): a leading digit at 10^e, within [1e-8, 1e15).
    const double v = std::strtod((digits + "e" + std::to_string(e - n + 1)).c_str(), nullptr);
    check(v, true);
    check(std::nextafter(v, 0.0), false);
    check(std::nextafter(v, INFINITY), false);
    check(static_cast<double>(static_cast<float>(v)), false);
  }
  // Where the path stops: the ends of its range, powers of ten and their
  // neighbours, 15 nines, and values outside the range it must refuse.
  for (int e = -8; e <= 14; ++e) {
    const double p = std::pow(10.0, e);
    check(p, true);
    check(std::nextafter(p, 0.0), false);
    check(std::nextafter(p, INFINITY), false);
    check(std::strtod(("999999999999999e" + std::to_string(e - 14)).c_str(), nullptr), true);
  }
  check(1e-8, true);
  check(0.1 + 0.2, false);
  TDecimal15 unused;
  for (double v : {1e-9, 9.99e-9, 1e15, 1.5e15, 1e300, std::numeric_limits<double>::denorm_min()}) {
    EXPECT_FALSE(ShortDecimal15(v, unused)) << v;
  }
  EXPECT_GT(taken, 200000);
}

}  // namespace
}  // namespace tablorn
