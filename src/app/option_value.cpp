// Reading a signed 32-bit integer in decimal, hexadecimal, binary or octal.
#include "app/option_value.h"

namespace tablorn {

std::optional<int32_t> ParseInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty()) {
    switch (text.front()) {
      // clang-format off
      case '$': case 'x': case 'X': base = 16; text.remove_prefix(1); break;
      case '%': base = 2; text.remove_prefix(1); break;
      case '&': base = 8; text.remove_prefix(1); break;
      // clang-format on
      default: break;
    }
  }
  if (text.empty()) return std::nullopt;

  // Magnitude up to 2^31, which only a negative value may reach.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace tablorn
