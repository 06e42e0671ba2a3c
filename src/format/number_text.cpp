// Writing whole numbers and doubles as decimal text.
#include "format/number_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "format/decimal_digits.h"

namespace tablorn {
namespace {

// Writes the decimal digits of `value` ending just before `end`; returns the start.
char* WriteDigits(char* end, uint64_t value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// The same two digits at a time.
char* WriteDigitPairs(char* end, uint64_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (value >= 100) {
    const auto pair = static_cast<size_t>(value % 100) * 2;
    value /= 100;
    end -= 2;
    end[0] = kPairs[pair];
    end[1] = kPairs[pair + 1];
  }
  if (value >= 10) {
    end -= 2;
    end[0] = kPairs[value * 2];
    end[1] = kPairs[value * 2 + 1];
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

}  // namespace

void AppendIntToStr(std::string& out, int64_t value) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  // Negate in unsigned arithmetic so the most negative value is safe.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char* begin = WriteDigitPairs(end, magnitude);
  if (value < 0) *--begin = '-';
  out.append(begin, end);
}

std::string IntToStr(int32_t value) {
  std::string out;
  AppendIntToStr(out, value);
  return out;
}

std::string IntToStr(int64_t value) {
  std::string out;
  AppendIntToStr(out, value);
  return out;
}

void AppendFloatToStr(std::string& out, double value, char decimalSeparator) {
  if (std::isnan(value)) {
    out += "Nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Inf" : "+Inf";
    return;
  }
  if (value == 0) {  // -0 too: it is not negative
    out += '0';
    return;
  }
  const char separator = decimalSeparator;
  const TDecimal15 d = RoundTo15Digits(std::fabs(value));
  // The significant digits without the trailing zeros, which the 15 digits
  // have at most 14 of: dropped 8, 4, 2 and 1 at a time.
  uint64_t n = d.digits;
  int count = 15;
  for (const auto& [power, zeros] : {std::pair<uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
    if (n % power == 0) {
      n /= power;
      count -= zeros;
    }
  }
  char digits[15];
  WriteDigitPairs(digits + count, n);
  std::fill(digits + count, digits + 15, '0');  // the integer part may need them

  // Longest text: "-0." + 4 zeros + 15 digits, or "-d." + 14 digits + "E-324".
  char buffer[32];
  char* p = buffer;
  if (value < 0) *p++ = '-';
  const int e = d.exponent;
  if (e >= -5 && e <= 14) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) *p++ = digits[i];
      if (count > e + 1) {
        *p++ = separator;
        for (int i = e + 1; i < count; ++i) *p++ = digits[i];
      }
    } else {
      *p++ = '0';
      *p++ = separator;
      for (int i = 0; i < -e - 1; ++i) *p++ = '0';
      for (int i = 0; i < count; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = separator;
      for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    if (e < 0) *p++ = '-';
    char exponent[4];
    char* begin = WriteDigits(exponent + 4, static_cast<uint64_t>(e < 0 ? -e : e));
    while (begin != exponent + 4) *p++ = *begin++;
  }
  out.append(buffer, p);
}

std::string FloatToStr(double value, char decimalSeparator) {
  std::string out;
  AppendFloatToStr(out, value, decimalSeparator);
  return out;
}

}  // namespace tablorn

namespace tablorn {

void AppendCurrencyText(std::string& out, int64_t tenThousandths, char decimalSeparator) {
  // The magnitude as unsigned: -INT64_MIN does not fit int64.
  const bool negative = tenThousandths < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(tenThousandths) : static_cast<uint64_t>(tenThousandths);
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* start = WriteDigits(end, magnitude / 10000);
  if (negative) out += '-';
  out.append(start, static_cast<size_t>(end - start));
  uint64_t fraction = magnitude % 10000;
  if (fraction == 0) return;
  int digits = 4;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  out += decimalSeparator;
  char fractionDigits[4];
  for (int k = digits - 1; k >= 0; --k) {
    fractionDigits[k] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out.append(fractionDigits, static_cast<size_t>(digits));
}

}  // namespace tablorn
