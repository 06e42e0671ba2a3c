// Access's number functions and arithmetic operators.
#include <cmath>
#include <cstdint>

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
  a.ResultInt(y == -1 ? -x : x / y);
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

}  // namespace tablorn::engine::detail
