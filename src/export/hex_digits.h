// Bytes as hexadecimal digits, two per byte: how the writers carry binary values.
#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// Appends the upper-case digits of every byte.
inline void AppendHexDigits(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.reserve(out.size() + 2 * bytes.size());
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
}

}  // namespace tablorn
