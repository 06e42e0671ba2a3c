// Reading and writing the UTF-8 code points of engine text, stray bytes kept.
#pragma once

#include <string>
#include <string_view>

#include "ulib/chars.h"

namespace tablorn::engine::detail {

// Engine text is UTF-8. A byte that starts no well-formed sequence reads as
// a code point of its own in U+DC80..U+DCFF (never a real character) and is
// written back as the same byte, so no routine loses or merges such bytes.
inline char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const size_t len = Utf8CharLen(s, i);
  const char32_t cp = len == 1 ? 0xDC00 + c : DecodeUtf8(reinterpret_cast<const unsigned char*>(s.data()) + i, len);
  i += len;
  return cp;
}

inline void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp >= 0xDC80 && cp <= 0xDCFF) {
    out += static_cast<char>(cp - 0xDC00);
    return;
  }
  char buffer[4];
  out.append(buffer, EncodeUtf8(cp, buffer));
}

}  // namespace tablorn::engine::detail
