// Letter case and accents of the characters Access compares, and the comparison itself.
#include "engine/text_compare.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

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

namespace {

// The keys of the Basic Multilingual Plane, 256 code points to a block, each
// block made when a text first holds one of its characters: the case
// mapping behind KeyOf is a C library call per character, and a sort or a
// grouping compares the same characters over and over.
struct KeyBlock {
  CharKey keys[256];
};

constexpr size_t kBlocks = 0x10000 / 256;
std::atomic<const KeyBlock*> keyBlocks[kBlocks];

[[gnu::noinline]] const KeyBlock& MakeBlock(char32_t cp) {
  std::atomic<const KeyBlock*>& slot = keyBlocks[cp >> 8];
  auto made = std::make_unique<KeyBlock>();
  const char32_t first = cp & ~char32_t{0xFF};
  for (char32_t k = 0; k < 256; ++k) made->keys[k] = KeyOf(first + k);
  const KeyBlock* expected = nullptr;
  // Blocks live as long as the process; a thread that lost the race keeps
  // the other's block.
  if (slot.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *expected;
}

inline CharKey CachedKeyOf(char32_t cp) {
  if (cp >= 0x10000) return KeyOf(cp);
  const KeyBlock* block = keyBlocks[cp >> 8].load(std::memory_order_acquire);
  return (block != nullptr ? *block : MakeBlock(cp)).keys[cp & 0xFF];
}

inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// NextCodePoint's reading (a well-formed sequence as its code point, any
// other byte as U+DC00 plus the byte), inline for the comparison loop.
[[gnu::always_inline]] inline char32_t CodePointAt(std::string_view s, size_t& i) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  const size_t left = s.size() - i;
  const unsigned char c = p[0];
  if (c >= 0xC2 && c <= 0xDF) {
    if (left >= 2 && IsCont(p[1])) {
      i += 2;
      return (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
    }
  } else if (c >= 0xE0 && c <= 0xEF) {
    const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
    if (left >= 3 && p[1] >= lo && p[1] <= hi && IsCont(p[2])) {
      i += 3;
      return (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    }
  } else if (c >= 0xF0 && c <= 0xF4) {
    const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
    if (left >= 4 && p[1] >= lo && p[1] <= hi && IsCont(p[2]) && IsCont(p[3])) {
      i += 4;
      return (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
  } else if (c < 0x80) {
    ++i;
    return c;
  }
  ++i;
  return 0xDC00 + c;
}

// The length of the byte prefix the texts share, eight bytes at a time.
size_t SharedPrefix(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t k = 0;
  const auto differ = [&a, &b](size_t at, size_t& where) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (x == y) return false;
    where = at + static_cast<size_t>(std::countr_zero(x ^ y) / 8);  // little-endian
    return true;
  };
  size_t where = 0;
  for (; k + 8 <= n; k += 8) {
    if (differ(k, where)) return where;
  }
  // The last bytes as the word that ends with them: its first difference
  // lies past k, the bytes before k being equal.
  if (n >= 8 && k < n) return differ(n - 8, where) ? where : n;
  while (k < n && a[k] == b[k]) ++k;
  return k;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  // Equal characters add nothing to either key, so the comparison starts
  // where the texts part, backed up to a character boundary the two share:
  // just after an ASCII byte, which ends every character.
  const size_t shared = SharedPrefix(a, b);
  if (shared == a.size() && shared == b.size()) return 0;
  size_t start = shared;
  while (start > 0 && static_cast<unsigned char>(a[start - 1]) >= 0x80) --start;
  size_t i = start, j = start;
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
    const char32_t pa = CodePointAt(a, i);
    const char32_t pb = CodePointAt(b, j);
    if (pa == pb) continue;  // the same character has the same keys
    const CharKey ka = CachedKeyOf(pa);
    const CharKey kb = CachedKeyOf(pb);
    if (ka.primary != kb.primary) return ka.primary < kb.primary ? -1 : 1;
    if (secondary == 0 && ka.secondary != kb.secondary) secondary = ka.secondary < kb.secondary ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return secondary;
}

}  // namespace tablorn::engine::detail
