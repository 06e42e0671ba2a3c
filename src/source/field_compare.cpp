#include "source/field_compare.h"

#include <cctype>
#include <cstdint>
#include <cwctype>

#include "ulib/codepage.h"

namespace tablorn {
namespace {

// Decodes one UTF-8 character at `pos`; an invalid byte stands for itself
// (offset past the Unicode range so it never equals a character).
uint32_t NextChar(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || pos + length > s.size()) {
    ++pos;
    return 0x110000u + lead;
  }
  uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0x110000u + lead;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return cp;
}

}  // namespace

bool SameFieldName(std::string_view a, std::string_view b) {
  if (!IsUtf8Mode()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const uint32_t ca = NextChar(a, i);
    const uint32_t cb = NextChar(b, j);
    if (ca == cb) continue;
    if (ca >= 0x110000u || cb >= 0x110000u) return false;
    if (std::towlower(static_cast<wint_t>(ca)) != std::towlower(static_cast<wint_t>(cb))) return false;
  }
  return i == a.size() && j == b.size();
}

}  // namespace tablorn
