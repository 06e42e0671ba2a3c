// UTF-8 decoding, case tables of the code pages and the Windows-1252 byte mapping.
#include "ulib/chars.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ulib/codepage.h"

namespace tablorn {
namespace {

inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// A locale with the C library's Unicode case pairs, independent of the
// process locale (the "C" locale maps only ASCII). Null when unavailable.
locale_t UnicodeCaseLocale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0)) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

struct CaseTables {
  std::string charset;
  std::array<unsigned char, 256> upper;
  std::array<unsigned char, 256> lower;
};

// Converts one byte of the charset to a code point, or returns false.
bool ByteToCodePoint(iconv_t cd, unsigned char b, char32_t& cp) {
  char in[1] = {static_cast<char>(b)};
  unsigned char out[8];
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || sizeof out - outLeft != 4) return false;
  cp = char32_t(out[0]) | (char32_t(out[1]) << 8) | (char32_t(out[2]) << 16) | (char32_t(out[3]) << 24);
  return true;
}

bool CodePointToByte(iconv_t cd, char32_t cp, unsigned char& b) {
  unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                         static_cast<unsigned char>(cp >> 16), static_cast<unsigned char>(cp >> 24)};
  char out[8];
  char* inp = reinterpret_cast<char*>(in);
  char* outp = out;
  size_t inLeft = 4, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || sizeof out - outLeft != 1) return false;
  b = static_cast<unsigned char>(out[0]);
  return true;
}

// Pairs the letters of a single-byte charset through its Unicode code points.
// Without iconv support for the charset, the Latin-1 letters pair up.
std::unique_ptr<CaseTables> BuildCaseTables(const std::string& charset) {
  auto t = std::make_unique<CaseTables>();
  t->charset = charset;
  for (int b = 0; b < 256; ++b) {
    t->upper[b] = static_cast<unsigned char>(b);
    t->lower[b] = static_cast<unsigned char>(b);
  }
  for (int b = 'a'; b <= 'z'; ++b) {
    t->upper[b] = static_cast<unsigned char>(b - 32);
    t->lower[b - 32] = static_cast<unsigned char>(b);
  }
  iconv_t toUni = iconv_open("UTF-32LE", charset.c_str());
  iconv_t fromUni = iconv_open(charset.c_str(), "UTF-32LE");
  if (toUni == reinterpret_cast<iconv_t>(-1) || fromUni == reinterpret_cast<iconv_t>(-1) ||
      UnicodeCaseLocale() == static_cast<locale_t>(0)) {
    for (int b = 0xE0; b <= 0xFE; ++b) {
      if (b == 0xF7) continue;
      t->upper[b] = static_cast<unsigned char>(b - 32);
      t->lower[b - 32] = static_cast<unsigned char>(b);
    }
  } else {
    for (int b = 0x80; b < 256; ++b) {
      char32_t cp;
      if (!ByteToCodePoint(toUni, static_cast<unsigned char>(b), cp)) continue;
      unsigned char mapped;
      if (CodePointToByte(fromUni, MapCodePoint(cp, true), mapped)) t->upper[b] = mapped;
      if (CodePointToByte(fromUni, MapCodePoint(cp, false), mapped)) t->lower[b] = mapped;
    }
  }
  if (toUni != reinterpret_cast<iconv_t>(-1)) iconv_close(toUni);
  if (fromUni != reinterpret_cast<iconv_t>(-1)) iconv_close(fromUni);
  return t;
}

// Built once per charset and kept for the process: tests switch between a
// few code pages, a program run uses one.
const CaseTables& CaseTablesFor(const std::string& charset) {
  static std::vector<std::unique_ptr<CaseTables>> cache;
  for (const auto& t : cache) {
    if (t->charset == charset) return *t;
  }
  cache.push_back(BuildCaseTables(charset));
  return *cache.back();
}

}  // namespace

char32_t DecodeUtf8(const unsigned char* p, size_t len) {
  switch (len) {
    case 1: return p[0];
    case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
      return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
  }
}

char32_t MapCodePoint(char32_t cp, bool upper) {
  const locale_t loc = UnicodeCaseLocale();
  wint_t r;
  if (loc != static_cast<locale_t>(0)) {
    r = upper ? towupper_l(static_cast<wint_t>(cp), loc) : towlower_l(static_cast<wint_t>(cp), loc);
  } else {
    r = upper ? towupper(static_cast<wint_t>(cp)) : towlower(static_cast<wint_t>(cp));
  }
  return static_cast<char32_t>(r);
}

size_t Utf8CharLen(std::string_view s, size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  const size_t left = s.size() - i;
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return (left >= 2 && IsCont(p[1])) ? 2 : 1;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3) return 1;
    const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
    return (p[1] >= lo && p[1] <= hi && IsCont(p[2])) ? 3 : 1;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4) return 1;
    const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
    return (p[1] >= lo && p[1] <= hi && IsCont(p[2]) && IsCont(p[3])) ? 4 : 1;
  }
  return 1;
}

size_t CharPrefixLen(std::string_view s, size_t n, bool utf8) {
  if (!utf8) return n < s.size() ? n : s.size();
  size_t i = 0;
  for (size_t k = 0; k < n && i < s.size(); ++k) i += CharLen(s, i, true);
  return i;
}

std::optional<char32_t> Utf8CodePointAt(std::string_view s, size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  const size_t len = CharLen(s, i, true);
  if (len == 1 && p[0] >= 0x80) return std::nullopt;
  return DecodeUtf8(p, len);
}

unsigned char Cp1252ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  switch (cp) {
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return kOtherCharClass;
  }
}

char32_t Cp1252CodePoint(unsigned char b) {
  static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

unsigned char CharClass(std::string_view ch, bool utf8) {
  const auto c = static_cast<unsigned char>(ch[0]);
  if (!utf8 || c < 0x80) return c;
  if (ch.size() == 1) return kOtherCharClass;  // an invalid byte
  return Cp1252ByteOf(DecodeUtf8(reinterpret_cast<const unsigned char*>(ch.data()), ch.size()));
}

TCaseMapper::TCaseMapper(const CodePage& codePage)
    : utf8_(codePage.mode == TextMode::Utf8), upper_(nullptr), lower_(nullptr) {
  if (!utf8_) {
    const CaseTables& t = CaseTablesFor(codePage.charset);
    upper_ = t.upper.data();
    lower_ = t.lower.data();
  }
}

void TCaseMapper::Map(std::string_view ch, bool upper, char* out) const {
  const auto c = static_cast<unsigned char>(ch[0]);
  if (!utf8_) {
    out[0] = static_cast<char>(upper ? upper_[c] : lower_[c]);
    return;
  }
  if (c < 0x80) {
    if (upper && c >= 'a' && c <= 'z') out[0] = static_cast<char>(c - 32);
    else if (!upper && c >= 'A' && c <= 'Z') out[0] = static_cast<char>(c + 32);
    else out[0] = static_cast<char>(c);
    return;
  }
  std::memcpy(out, ch.data(), ch.size());
  if (ch.size() == 1) return;  // an invalid byte has no case
  const char32_t cp = DecodeUtf8(reinterpret_cast<const unsigned char*>(ch.data()), ch.size());
  const char32_t mapped = MapCodePoint(cp, upper);
  if (mapped == cp || mapped > 0x10FFFF || (mapped >= 0xD800 && mapped <= 0xDFFF)) return;
  char buf[4];
  if (EncodeUtf8(mapped, buf) == ch.size()) std::memcpy(out, buf, ch.size());
}

}  // namespace tablorn
