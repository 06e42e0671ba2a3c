// Code pages and text encodings of the two text modes tests run in.
#include "support/text_mode.h"

#include <iconv.h>

namespace tablorn::testing {

// Pairs each text mode with its code page, turns UTF-8 literals into the bytes of that mode, and
// checks UTF-8 by decoding it. A failed conversion is reported to the running test, yet Encode
// still returns a string.
CodePage CodePageOf(TextMode mode) {
  return mode == TextMode::Utf8 ? CodePage{TextMode::Utf8, "UTF-8"} : CodePage{TextMode::SingleByte, "CP1252"};
}

std::string Encode(std::string_view utf8, TextMode mode) {
  if (mode == TextMode::Utf8) return std::string(utf8);
  iconv_t cd = iconv_open("CP1252", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert to CP1252";
    return std::string(utf8);
  }
  std::string in(utf8);
  // A CP1252 character takes one byte and never more than its UTF-8 form. For the euro sign 4
  // bytes are reserved, 1 is written and the resize below cuts the other 3.
  std::string out(in.size() + 1, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
    ADD_FAILURE() << "not representable in CP1252: " << in;
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    char32_t cp;
    // clang-format off
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else return false;
    // clang-format on
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point for each length rejects overlong forms: C0 80 decodes to 0, below
    // the 0x80 that two bytes need.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace tablorn::testing
