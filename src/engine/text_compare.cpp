// Letter case and accents of the characters Access compares, and the comparison itself.
#include "engine/text_compare.h"

#include "engine/utf8.h"

namespace tablorn::engine::detail {
namespace {

// Base letters of U+00C0..U+017F; '.' keeps the letter itself.
constexpr std::string_view kBaseLetters =
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy..aaaaaa.ceeeeiiiidnooooo.ouuuuy.y"
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii..jjkk.llllllllllnnnnnnn..oooooo..rrrrrrssssssss"
    "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";

}  // namespace

char32_t LowerCase(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if (cp >= 0xD800 && cp <= 0xDFFF) return cp;
  return MapCodePoint(cp, false);
}

char32_t UpperCase(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  if (cp >= 0xD800 && cp <= 0xDFFF) return cp;
  return MapCodePoint(cp, true);
}

CharKey KeyOf(char32_t cp) {
  const char32_t lower = LowerCase(cp);
  char32_t primary = lower;
  if (lower >= 0xC0 && lower <= 0x17F && kBaseLetters[lower - 0xC0] != '.') primary = kBaseLetters[lower - 0xC0];
  return CharKey{primary, lower};
}

int CompareText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  int secondary = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      ++i;
      ++j;
      const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
      const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
      if (la != lb) return la < lb ? -1 : 1;
      continue;
    }
    const CharKey ka = KeyOf(NextCodePoint(a, i));
    const CharKey kb = KeyOf(NextCodePoint(b, j));
    if (ka.primary != kb.primary) return ka.primary < kb.primary ? -1 : 1;
    if (secondary == 0 && ka.secondary != kb.secondary) secondary = ka.secondary < kb.secondary ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return secondary;
}

}  // namespace tablorn::engine::detail
