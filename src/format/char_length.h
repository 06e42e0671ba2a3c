#pragma once

#include <cstddef>
#include <string_view>

namespace tablorn {

// Bytes of the character starting at s[i]: a whole UTF-8 sequence in UTF-8
// mode, else one byte. An invalid or cut-off sequence counts byte by byte.
inline size_t CharLength(std::string_view s, size_t i, bool utf8) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (!utf8 || lead < 0xC0 || lead >= 0xF8) return 1;
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (i + length > s.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

inline size_t CountChars(std::string_view s, bool utf8) {
  if (!utf8) return s.size();
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += CharLength(s, i, true)) ++count;
  return count;
}

}  // namespace tablorn
