// Comparing field names character by character, case folded.
#include "records/field_compare.h"

#include <cctype>
#include <cstdint>
#include <cwctype>

#include "ulib/chars.h"
#include "ulib/codepage.h"

namespace tablorn {
namespace {

// Decodes the character at `pos` and steps over it; a byte that starts no
// well-formed sequence stands for itself, offset past the Unicode range so
// that it never equals a character.
uint32_t NextChar(std::string_view s, size_t& pos) {
  const std::optional<char32_t> cp = Utf8CodePointAt(s, pos);
  if (!cp) return 0x110000u + static_cast<unsigned char>(s[pos++]);
  pos += CharLen(s, pos, true);
  return *cp;
}

}  // namespace

bool SameFieldName(std::string_view a, std::string_view b, TextMode mode) {
  if (mode != TextMode::Utf8) {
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
