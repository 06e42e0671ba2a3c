// Decimal arithmetic on Access's exact values, through a 256-bit magnitude wide enough for any product or aligned sum.
#include "engine/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tablorn::engine::detail {
namespace {

using u128 = unsigned __int128;

// An unsigned 256-bit magnitude, least significant limb first.
struct Wide {
  uint64_t w[4] = {0, 0, 0, 0};
};

Wide WideOf(u128 v) { return Wide{{static_cast<uint64_t>(v), static_cast<uint64_t>(v >> 64), 0, 0}}; }

int CompareWide(const Wide& a, const Wide& b) {
  for (int k = 3; k >= 0; --k) {
    if (a.w[k] != b.w[k]) return a.w[k] < b.w[k] ? -1 : 1;
  }
  return 0;
}

// False on overflow past 256 bits.
bool MultiplySmall(Wide& a, uint64_t m) {
  u128 carry = 0;
  for (uint64_t& limb : a.w) {
    const u128 t = static_cast<u128>(limb) * m + carry;
    limb = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
  return carry == 0;
}

bool ScaleUp(Wide& a, int digits) {
  for (; digits > 0; digits -= 19) {
    uint64_t factor = 1;
    for (int k = 0; k < std::min(digits, 19); ++k) factor *= 10;
    if (!MultiplySmall(a, factor)) return false;
  }
  return true;
}

uint64_t DivideSmall(Wide& a, uint64_t d) {
  u128 rest = 0;
  for (int k = 3; k >= 0; --k) {
    const u128 t = (rest << 64) | a.w[k];
    a.w[k] = static_cast<uint64_t>(t / d);
    rest = t % d;
  }
  return static_cast<uint64_t>(rest);
}

bool AddWide(Wide& a, const Wide& b) {
  uint64_t carry = 0;
  for (int k = 0; k < 4; ++k) {
    const u128 t = static_cast<u128>(a.w[k]) + b.w[k] + carry;
    a.w[k] = static_cast<uint64_t>(t);
    carry = static_cast<uint64_t>(t >> 64);
  }
  return carry == 0;
}

void SubtractWide(Wide& a, const Wide& b) {  // a >= b
  uint64_t borrow = 0;
  for (int k = 0; k < 4; ++k) {
    const u128 t = static_cast<u128>(a.w[k]) - b.w[k] - borrow;
    a.w[k] = static_cast<uint64_t>(t);
    borrow = static_cast<uint64_t>(t >> 64) != 0 ? 1 : 0;
  }
}

Wide Multiply(u128 a, u128 b) {
  const uint64_t x[2] = {static_cast<uint64_t>(a), static_cast<uint64_t>(a >> 64)};
  const uint64_t y[2] = {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)};
  Wide r;
  for (int i = 0; i < 2; ++i) {
    u128 carry = 0;
    for (int j = 0; j < 2; ++j) {
      const u128 t = static_cast<u128>(x[i]) * y[j] + r.w[i + j] + carry;
      r.w[i + j] = static_cast<uint64_t>(t);
      carry = t >> 64;
    }
    r.w[i + 2] = static_cast<uint64_t>(carry);
  }
  return r;
}

const Wide& DecimalLimit() {  // 10^28
  static const Wide limit = [] {
    Wide w = WideOf(1);
    ScaleUp(w, kDecimalDigits);
    return w;
  }();
  return limit;
}

// A magnitude at `scale` as a Decimal of at most 28 digits and 28
// decimals: surplus decimals dropped, rounded half to even (`sticky`: the
// exact value lies a little above `mag`); nullopt when the integer part
// alone needs more digits.
std::optional<access::Decimal> Fit(Wide mag, int scale, bool negative, bool sticky, bool dropZeros) {
  const Wide& limit = DecimalLimit();
  bool dropped = false, rest = sticky;
  uint64_t digit = 0;
  while (scale > kDecimalDigits || CompareWide(mag, limit) >= 0) {
    if (scale == 0) return std::nullopt;
    rest = rest || digit != 0;
    digit = DivideSmall(mag, 10);
    dropped = true;
    --scale;
  }
  if (dropped && (digit > 5 || (digit == 5 && (rest || (mag.w[0] & 1) != 0)))) {
    AddWide(mag, WideOf(1));
    if (CompareWide(mag, limit) == 0) {
      if (scale == 0) return std::nullopt;
      DivideSmall(mag, 10);
      --scale;
    }
  }
  if (dropZeros) {
    while (scale > 0) {
      Wide t = mag;
      if (DivideSmall(t, 10) != 0) break;
      mag = t;
      --scale;
    }
  }
  access::Decimal d;
  d.magnitude = (static_cast<u128>(mag.w[1]) << 64) | mag.w[0];
  d.scale = static_cast<uint8_t>(scale);
  d.negative = negative && d.magnitude != 0;
  return d;
}

// Both magnitudes at the larger scale.
int Align(const access::Decimal& a, const access::Decimal& b, Wide& x, Wide& y) {
  const int scale = std::max(a.scale, b.scale);
  x = WideOf(a.magnitude);
  y = WideOf(b.magnitude);
  ScaleUp(x, scale - a.scale);  // at most 10^56: no overflow
  ScaleUp(y, scale - b.scale);
  return scale;
}

// x (sign xNegative) plus y (sign yNegative) into x; false on overflow.
bool AddSigned(Wide& x, bool& xNegative, const Wide& y, bool yNegative) {
  if (xNegative == yNegative) return AddWide(x, y);
  if (CompareWide(x, y) >= 0) {
    SubtractWide(x, y);
  } else {
    Wide t = y;
    SubtractWide(t, x);
    x = t;
    xNegative = yNegative;
  }
  return true;
}

Wide WideOfSum(const DecimalSum& s) { return Wide{{s.limbs[0], s.limbs[1], s.limbs[2], s.limbs[3]}}; }

}  // namespace

std::optional<access::Decimal> ParseDecimal(std::string_view text, char separator) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Wide mag;
  int digits = 0, scale = 0;
  bool point = false, any = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    any = true;
    if (point) ++scale;
    if (digits > 0 || c != '0') ++digits;
    if (digits > kDecimalDigits || scale > kDecimalDigits) return std::nullopt;
    MultiplySmall(mag, 10);
    AddWide(mag, WideOf(static_cast<u128>(c - '0')));
  }
  if (!any) return std::nullopt;
  return Fit(mag, scale, negative, false, false);
}

int CompareDecimals(const access::Decimal& a, const access::Decimal& b) {
  const bool an = a.negative && a.magnitude != 0, bn = b.negative && b.magnitude != 0;
  if (an != bn) return an ? -1 : 1;
  Wide x, y;
  Align(a, b, x, y);
  const int order = CompareWide(x, y);
  return an ? -order : order;
}

std::optional<access::Decimal> AddDecimals(const access::Decimal& a, const access::Decimal& b) {
  Wide x, y;
  const int scale = Align(a, b, x, y);
  bool negative = a.negative;
  AddSigned(x, negative, y, b.negative);  // below 2^188: no overflow
  return Fit(x, scale, negative, false, false);
}

std::optional<access::Decimal> MultiplyDecimals(const access::Decimal& a, const access::Decimal& b) {
  return Fit(Multiply(a.magnitude, b.magnitude), a.scale + b.scale, a.negative != b.negative, false, false);
}

std::optional<access::Decimal> DivideDecimals(const access::Decimal& a, const access::Decimal& b) {
  // Long division, a decimal digit at a time: the remainder stays below the
  // divisor, so that it and ten times it fit 128 bits.
  char digits[40];
  int count = 0;
  for (u128 m = a.magnitude; m != 0; m /= 10) digits[count++] = static_cast<char>(m % 10);
  Wide q;
  u128 rest = 0;
  int scale = a.scale - b.scale - count, significant = 0;
  auto step = [&](unsigned digit) {
    rest = rest * 10 + digit;
    const auto d = static_cast<uint64_t>(rest / b.magnitude);
    rest %= b.magnitude;
    MultiplySmall(q, 10);  // at most 57 integer digits and 29 more: within 256 bits
    AddWide(q, WideOf(d));
    if (significant > 0 || d != 0) ++significant;
    ++scale;
  };
  while (count > 0) step(static_cast<unsigned>(digits[--count]));
  // One digit past the 28 kept (significant or decimal), so that the last is rounded.
  while (scale < 0 || (significant <= kDecimalDigits && scale <= kDecimalDigits)) step(0);
  return Fit(q, scale, a.negative != b.negative, rest != 0, true);
}

access::Decimal RoundDecimal(const access::Decimal& value, int places, DecimalRounding rule) {
  if (value.scale <= places) return value;
  u128 mag = value.magnitude;
  bool rest = false;
  unsigned digit = 0;
  for (int k = value.scale; k > places; --k) {
    rest = rest || digit != 0;
    digit = static_cast<unsigned>(mag % 10);
    mag /= 10;
  }
  const bool fraction = digit != 0 || rest;
  bool up = false;
  if (rule == DecimalRounding::kHalfEven) up = digit > 5 || (digit == 5 && (rest || (mag & 1) != 0));
  if (rule == DecimalRounding::kFloor) up = value.negative && fraction;
  access::Decimal d;
  d.magnitude = mag + (up ? 1 : 0);  // fewer digits than before: no overflow
  d.scale = static_cast<uint8_t>(places);
  d.negative = value.negative && d.magnitude != 0;
  return d;
}

std::optional<access::Decimal> IntDivideDecimals(const access::Decimal& a, const access::Decimal& b) {
  const access::Decimal x = RoundDecimal(a, 0, DecimalRounding::kHalfEven);
  const access::Decimal y = RoundDecimal(b, 0, DecimalRounding::kHalfEven);
  if (y.magnitude == 0) return std::nullopt;
  access::Decimal d;
  d.magnitude = x.magnitude / y.magnitude;
  d.negative = x.negative != y.negative && d.magnitude != 0;
  return d;
}

std::optional<access::Decimal> ModDecimals(const access::Decimal& a, const access::Decimal& b) {
  const access::Decimal x = RoundDecimal(a, 0, DecimalRounding::kHalfEven);
  const access::Decimal y = RoundDecimal(b, 0, DecimalRounding::kHalfEven);
  if (y.magnitude == 0) return std::nullopt;
  access::Decimal d;
  d.magnitude = x.magnitude % y.magnitude;
  d.negative = x.negative && d.magnitude != 0;
  return d;
}

access::Decimal DecimalOfWhole(int64_t value) {
  access::Decimal d;
  d.negative = value < 0;
  d.magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return d;
}

access::Decimal DecimalOfCurrency(int64_t tenThousandths) {
  access::Decimal d = DecimalOfWhole(tenThousandths);
  d.scale = 4;
  return d;
}

std::optional<access::Decimal> DecimalOfDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return access::Decimal{};
  // Fifteen significant digits, as a double converts to Decimal.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  const std::string_view text(buffer);
  const size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  Wide mag;
  for (size_t k = 0; k < e; ++k) {
    if (text[k] < '0' || text[k] > '9') continue;
    MultiplySmall(mag, 10);
    AddWide(mag, WideOf(static_cast<u128>(text[k] - '0')));
  }
  int scale = 14 - exponent;
  if (scale < 0) {
    if (-scale > kDecimalDigits) return std::nullopt;
    ScaleUp(mag, -scale);
    scale = 0;
  }
  if (scale > 2 * kDecimalDigits) return access::Decimal{};  // below Decimal's smallest step
  return Fit(mag, scale, value < 0, false, true);
}

double DoubleOfDecimal(const access::Decimal& value) {
  thread_local std::string text;  // reused: read once a row
  text.clear();
  access::AppendDecimalText(text, value);
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

bool AddToSum(DecimalSum& sum, const access::Decimal& value) {
  Wide total = WideOfSum(sum), v = WideOf(value.magnitude);
  if (!sum.seen) {
    sum.seen = true;
    sum.scale = value.scale;
    sum.negative = value.negative;
    total = v;
  } else {
    if (value.scale > sum.scale) {
      if (!ScaleUp(total, value.scale - sum.scale)) return false;
      sum.scale = value.scale;
    } else {
      ScaleUp(v, sum.scale - value.scale);
    }
    if (!AddSigned(total, sum.negative, v, value.negative)) return false;
  }
  for (int k = 0; k < 4; ++k) sum.limbs[k] = total.w[k];
  return true;
}

std::optional<access::Decimal> SumTotal(const DecimalSum& sum) {
  return Fit(WideOfSum(sum), sum.scale, sum.negative, false, false);
}

std::optional<access::Decimal> SumMean(const DecimalSum& sum, int64_t count) {
  // One decimal past the 28 kept, so that the last one is rounded.
  Wide q = WideOfSum(sum);
  if (!ScaleUp(q, kDecimalDigits + 1 - sum.scale)) return std::nullopt;
  const bool rest = DivideSmall(q, static_cast<uint64_t>(count)) != 0;
  return Fit(q, kDecimalDigits + 1, sum.negative, rest, true);
}

}  // namespace tablorn::engine::detail
