// The characters of a text in the system code page: lengths, code points and case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ulib/codepage.h"

namespace tablorn {

// Reading characters of a text in the system code page. In single-byte mode
// every byte is one character. In UTF-8 mode a well-formed sequence is one
// character and every byte that does not start one is a character of its own,
// so no routine built on these ever splits or corrupts a sequence.

// The Windows-1252 byte that the byte-mapping routines use for a character
// outside that repertoire, and for an invalid UTF-8 byte: one of the 127-191
// class ("undefined" in Windows-1252, so never a real character).
inline constexpr unsigned char kOtherCharClass = 0x81;

// Byte length of the UTF-8 character that starts at s[i] (i < s.size()):
// 1 for ASCII and for a byte that does not start a well-formed sequence
// (overlong forms, surrogates and code points above U+10FFFF are not).
size_t Utf8CharLen(std::string_view s, size_t i);

inline size_t CharLen(std::string_view s, size_t i, bool utf8) {
  if (!utf8 || static_cast<unsigned char>(s[i]) < 0x80) return 1;
  return Utf8CharLen(s, i);
}

// The code point of a well-formed sequence of length len at p (as cut by
// Utf8CharLen), and the UTF-8 form of a code point written to out (at most 4
// bytes; returns the length).
char32_t DecodeUtf8(const unsigned char* p, size_t len);
// Inline: the reader encodes every character of every text with it.
inline size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// The upper- or lower-case form of a code point by the C library's Unicode
// case pairs, whatever the process locale.
char32_t MapCodePoint(char32_t cp, bool upper);

// The code point of the character that starts at s[i] (i < s.size()) in
// UTF-8 mode, or std::nullopt for a byte that starts no well-formed sequence.
std::optional<char32_t> Utf8CodePointAt(std::string_view s, size_t i);

// Number of characters in s.
inline size_t CharCount(std::string_view s, bool utf8) {
  if (!utf8) return s.size();
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLen(s, i, true)) ++n;
  return n;
}

// Byte length of the first n characters of s (s.size() when it has fewer).
size_t CharPrefixLen(std::string_view s, size_t n, bool utf8);

// The Windows-1252 byte of a code point; kOtherCharClass outside the repertoire.
unsigned char Cp1252ByteOf(char32_t cp);
// The code point of a Windows-1252 byte; the five undefined bytes stand for
// the C1 control characters of the same number.
char32_t Cp1252CodePoint(unsigned char b);

// The Windows-1252 byte that stands for one character (as cut by CharLen) in
// the byte-mapping routines.
unsigned char CharClass(std::string_view ch, bool utf8);

// Case mapping of single characters in the given code page. The mapped form always has the length of the original;
// characters without a case, and pairs whose encodings differ in length, are
// left unchanged.
class TCaseMapper {
 public:
  explicit TCaseMapper(const CodePage& codePage);
  // Writes ch.size() bytes, the upper- or lower-case form of ch, to out.
  void Map(std::string_view ch, bool upper, char* out) const;

 private:
  bool utf8_;
  const unsigned char* upper_;  // single-byte tables, 256 entries each
  const unsigned char* lower_;
};

}  // namespace tablorn
