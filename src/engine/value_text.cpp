// Numbers and dates as Access writes them in text, and text read back as a number.
#include "engine/value_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "format/format_date_time.h"
#include "format/number_text.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Digits in base 16 or 8 after &H or &O: a 16-bit value when it fits in
// four hex digits (or six octal), as Access reads them, else 32 bits.
std::optional<double> RadixNumber(std::string_view digits, int base) {
  if (digits.empty() || digits.size() > (base == 16 ? 8u : 11u)) return std::nullopt;
  uint64_t value = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || value > 0xFFFFFFFFu) return std::nullopt;
  if (value <= 0xFFFF && digits.size() <= (base == 16 ? 4u : 6u)) return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

}  // namespace

char ThousandsSeparator(char decimalSeparator) { return decimalSeparator == ',' ? '.' : ','; }

void AppendNumberText(std::string& out, double value, char decimalSeparator) {
  AppendFloatToStr(out, value, decimalSeparator);
}

void AppendDateText(std::string& out, TDateTime value, const RegionalSettings& regional) {
  const TDateTimeFields f = DecodeDateTime(value);
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0;
  if (f.year == 1899 && f.month == 12 && f.day == 30 && !midnight) {
    AppendFormatDateTime(out, regional.format.LongTimeFormat, value, regional);
  } else {
    AppendFormatDateTime(out, "c", value, regional);
  }
}

std::optional<double> ParseNumberText(std::string_view text, char decimalSeparator) {
  text = Trim(text);
  if (text.size() > 2 && text[0] == '&') {
    const char radix = static_cast<char>(text[1] | 0x20);
    if (radix == 'h') return RadixNumber(text.substr(2), 16);
    if (radix == 'o') return RadixNumber(text.substr(2), 8);
  }
  const char thousands = ThousandsSeparator(decimalSeparator);
  std::string plain;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      plain += c;
      digits = true;
    } else if (c == decimalSeparator && !point) {
      plain += '.';
      point = true;
    } else if (c == thousands && !point && digits) {
      continue;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
    const size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) plain += text[i++];
    if (i == start) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(begin, plain.data() + plain.size(), value);
  if (r.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ValOfText(std::string_view text) {
  std::string plain;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skip();
  if (i + 1 < text.size() && text[i] == '&') {
    const char radix = static_cast<char>(text[i + 1] | 0x20);
    if (radix == 'h' || radix == 'o') {
      size_t end = i + 2;
      while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) &&
             (radix == 'h' || (text[end] >= '0' && text[end] <= '7'))) {
        ++end;
      }
      return RadixNumber(text.substr(i + 2, end - i - 2), radix == 'h' ? 16 : 8).value_or(0);
    }
  }
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
  bool point = false, exponent = false;
  for (skip(); i < text.size(); ++i, skip()) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      plain += c;
    } else if (c == '.' && !point && !exponent) {
      plain += c;
      point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && !exponent) {
      exponent = true;
      size_t j = i + 1;
      while (j < text.size() && IsBlank(text[j])) ++j;
      std::string part = "e";
      if (j < text.size() && (text[j] == '-' || text[j] == '+')) part += text[j++];
      while (j < text.size() && IsBlank(text[j])) ++j;
      if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) break;
      plain += part;
      i = j - 1;
    } else {
      break;
    }
  }
  double value = 0;
  const char* begin = plain.data() + (!plain.empty() && plain[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(begin, plain.data() + plain.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small gives 0; too large must not pass for 0.
    const size_t e = plain.find('e');
    const bool large = e != std::string::npos && plain[e + 1] != '-';
    return large ? std::copysign(HUGE_VAL, plain[0] == '-' ? -1.0 : 1.0) : 0.0;
  }
  if (r.ec != std::errc()) return 0;
  return value;
}

}  // namespace tablorn::engine::detail
