// Access's number functions and arithmetic operators.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/currency.h"
#include "engine/function_impl.h"

namespace tablorn::engine::detail {
namespace {

// Int, Fix and Abs keep whole numbers whole.
template <double (*Op)(double)>
void KeepWhole(const Args& a, int64_t (*wholeOp)(int64_t)) {
  if (a.IsNull(0)) return a.ResultNull();
  if (a.IsWhole(0)) return a.ResultInt(wholeOp(sqlite3_value_int64(a.Raw(0))));
  a.ResultDouble(Op(a.Number(0)));
}

int64_t Same(int64_t v) { return v; }
int64_t Absolute(int64_t v) { return v < 0 ? -v : v; }

// Both operands of \ and Mod are rounded to whole numbers first.
bool WholeOperands(const Args& a, int64_t& x, int64_t& y) {
  if (a.IsNull(0) || a.IsNull(1)) {
    a.ResultNull();
    return false;
  }
  x = a.WholeNumber(0);
  y = a.WholeNumber(1);
  if (y == 0) a.Fail("Division by zero");
  return true;
}

}  // namespace

void FnInt(const Args& a) { KeepWhole<std::floor>(a, Same); }
void FnFix(const Args& a) { KeepWhole<std::trunc>(a, Same); }
void FnAbs(const Args& a) {
  // -2^63 has no positive counterpart in a Large Number.
  if (!a.IsNull(0) && a.IsWhole(0) && sqlite3_value_int64(a.Raw(0)) == INT64_MIN) a.Fail("Overflow");
  KeepWhole<std::fabs>(a, Absolute);
}

void FnSgn(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const double v = a.Number(0);
  a.ResultInt(v > 0 ? 1 : (v < 0 ? -1 : 0));
}

// Round(x [, decimals]) rounds half to even.
void FnRound(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t places = a.Has(1) && !a.IsNull(1) ? a.WholeNumber(1) : 0;
  if (places < 0 || places > 22) a.Fail("Invalid procedure call or argument: " + std::to_string(places) + " decimals");
  if (a.IsWhole(0)) return a.ResultValue(0);
  const double v = a.Number(0);
  const double scale = std::pow(10.0, static_cast<double>(places));
  const double scaled = v * scale;
  if (!(std::fabs(scaled) < 1e17)) return a.ResultDouble(v);
  a.ResultDouble(std::nearbyint(scaled) / scale);
}

void FnSqr(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const double v = a.Number(0);
  if (v < 0) a.Fail("Invalid procedure call or argument: square root of a negative number");
  a.ResultDouble(std::sqrt(v));
}

void FnExp(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultDouble(std::exp(a.Number(0)));
}

void FnLog(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const double v = a.Number(0);
  if (v <= 0) a.Fail("Invalid procedure call or argument: logarithm of a number that is not above 0");
  a.ResultDouble(std::log(v));
}

void FnDivide(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  const double x = a.Number(0), y = a.Number(1);
  if (y == 0) a.Fail(x == 0 ? "Overflow: 0 / 0" : "Division by zero");
  a.ResultDouble(x / y);
}

// Currency times Currency, both in ten-thousandths.
void FnCurrencyMultiply(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  const auto product = MultiplyCurrency(sqlite3_value_int64(a.Raw(0)), sqlite3_value_int64(a.Raw(1)));
  if (!product) a.Fail("Overflow");
  a.ResultInt(*product);
}

// Currency plus, minus and times a whole number: ten-thousandths, exact;
// Overflow where Currency's range ends (SQLite would go on as a double).
void FnCurrencyAdd(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  int64_t r;
  if (__builtin_add_overflow(sqlite3_value_int64(a.Raw(0)), sqlite3_value_int64(a.Raw(1)), &r)) a.Fail("Overflow");
  a.ResultInt(r);
}

void FnCurrencySubtract(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  int64_t r;
  if (__builtin_sub_overflow(sqlite3_value_int64(a.Raw(0)), sqlite3_value_int64(a.Raw(1)), &r)) a.Fail("Overflow");
  a.ResultInt(r);
}

void FnCurrencyTimesWhole(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  int64_t r;
  if (__builtin_mul_overflow(sqlite3_value_int64(a.Raw(0)), a.WholeNumber(1), &r)) a.Fail("Overflow");
  a.ResultInt(r);
}

void FnIntDivide(const Args& a) {
  int64_t x, y;
  if (!WholeOperands(a, x, y)) return;
  if (y == -1 && x == INT64_MIN) a.Fail("Overflow");
  const int64_t q = y == -1 ? -x : x / y;
  // A third argument: the quotient is a Long.
  if (a.Has(2) && (q < INT32_MIN || q > INT32_MAX)) a.Fail("Overflow");
  a.ResultInt(q);
}

void FnMod(const Args& a) {
  int64_t x, y;
  if (WholeOperands(a, x, y)) a.ResultInt(y == -1 ? 0 : x % y);
}

void FnPower(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  const double x = a.Number(0), y = a.Number(1);
  if (x < 0 && y != std::trunc(y)) a.Fail("Invalid procedure call or argument: negative number to a fractional power");
  if (x == 0 && y < 0) a.Fail("Division by zero");
  a.ResultDouble(std::pow(x, y));
}

// Choose's index, rounded to the nearest whole number.
void FnIndex(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultInt(a.WholeNumber(0));
}

namespace {

void Trigonometric(const Args& a, double (*op)(double)) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultDouble(op(a.Number(0)));
}

// The digits of a whole number in base 16 or 8; a negative one in the two's
// complement of the narrowest of Integer, Long and Large Number that holds it.
void InBase(const Args& a, unsigned shift) {
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t v = a.WholeNumber(0);
  uint64_t bits = static_cast<uint64_t>(v);
  if (v < 0 && v >= -32768) bits &= 0xFFFF;
  if (v < -32768 && v >= INT32_MIN) bits &= 0xFFFFFFFF;
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[bits & ((1u << shift) - 1)]);
    bits >>= shift;
  } while (bits != 0);
  a.ResultText(digits);
}

std::string Padded(int64_t v, size_t width) {
  std::string s = std::to_string(v);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

// The generator of VBA's Rnd: a 24-bit linear congruential sequence, the
// same numbers Access gives from the same seed.
uint32_t rndSeed = 0x50000;
float rndLast = 0;

}  // namespace

void FnAtn(const Args& a) { Trigonometric(a, std::atan); }
void FnSin(const Args& a) { Trigonometric(a, std::sin); }
void FnCos(const Args& a) { Trigonometric(a, std::cos); }
void FnTan(const Args& a) { Trigonometric(a, std::tan); }
void FnHex(const Args& a) { InBase(a, 4); }
void FnOct(const Args& a) { InBase(a, 3); }

// Rnd([n]): n < 0 seeds from n's bits, n = 0 repeats the last number, else
// the next one.
void FnRnd(const Args& a) {
  if (a.Has(0) && a.IsNull(0)) a.Fail("Invalid use of Null");
  const double n = a.Has(0) ? a.Number(0) : 1;
  if (n < 0) {
    const float f = static_cast<float>(n);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
  }
  if (n != 0) {
    rndSeed = (rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    rndLast = static_cast<float>(rndSeed) / 16777216.0f;
  }
  a.ResultDouble(rndLast);
}

// Partition(number, start, stop, interval): the range "lower:upper" that
// holds the number, both sides as wide as the widest bound; below start
// " :start-1", above stop "stop+1: ".
void FnPartition(const Args& a) {
  for (int i = 1; i < 4; ++i) a.RequireValue(i);
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t n = a.WholeNumber(0), start = a.WholeNumber(1), stop = a.WholeNumber(2), step = a.WholeNumber(3);
  if (start < 0 || stop <= start || step < 1) a.Fail("Invalid procedure call or argument");
  const size_t width = std::max(std::to_string(stop + 1).size(), std::to_string(start - 1).size());
  std::string out;
  if (n < start) {
    out = std::string(width, ' ') + ":" + Padded(start - 1, width);
  } else if (n > stop) {
    out = Padded(stop + 1, width) + ":" + std::string(width, ' ');
  } else {
    const int64_t low = start + (n - start) / step * step;
    out = Padded(low, width) + ":" + Padded(std::min(low + step - 1, stop), width);
  }
  a.ResultText(out);
}
}  // namespace tablorn::engine::detail
