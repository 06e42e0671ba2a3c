// Access's text functions. Positions and lengths count characters.
#include <algorithm>
#include <vector>

#include "engine/function_impl.h"
#include "engine/text_compare.h"
#include "engine/text_limit.h"
#include "engine/utf8.h"
#include "ulib/chars.h"

namespace tablorn::engine::detail {
namespace {

std::u32string CodePoints(std::string_view s, bool lower) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = NextCodePoint(s, i);
    out += lower ? LowerCase(cp) : cp;
  }
  return out;
}

std::string FromCodePoints(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) AppendCodePoint(out, cp);
  return out;
}

// The optional compare argument: 0 binary, anything else (and none) text,
// as queries compare text.
bool TextCompare(const Args& a, int i) {
  if (!a.Has(i)) return true;
  a.RequireValue(i);
  return a.WholeNumber(i) != 0;
}

int64_t Length(const Args& a, int i) {
  a.RequireValue(i);
  const int64_t n = a.WholeNumber(i);
  if (n < 0) a.Fail("Invalid procedure call or argument: negative length " + std::to_string(n));
  return n;
}

void Cased(const Args& a, bool upper) {
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  const std::string_view s = a.Text(0, scratch);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = NextCodePoint(s, i);
    AppendCodePoint(out, upper ? UpperCase(cp) : LowerCase(cp));
  }
  a.ResultText(out);
}

void Trimmed(const Args& a, bool left, bool right) {
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  std::string_view s = a.Text(0, scratch);
  while (left && !s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (right && !s.empty() && s.back() == ' ') s.remove_suffix(1);
  a.ResultText(s);
}

}  // namespace

void FnLen(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  a.ResultInt(static_cast<int64_t>(CharCount(a.Text(0, scratch), true)));
}

void FnLeft(const Args& a) {
  const int64_t n = Length(a, 1);
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  const std::string_view s = a.Text(0, scratch);
  a.ResultText(s.substr(0, CharPrefixLen(s, static_cast<size_t>(n), true)));
}

void FnRight(const Args& a) {
  const int64_t n = Length(a, 1);
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  const std::string_view s = a.Text(0, scratch);
  const size_t count = CharCount(s, true);
  const size_t skip = count > static_cast<size_t>(n) ? count - static_cast<size_t>(n) : 0;
  a.ResultText(s.substr(CharPrefixLen(s, skip, true)));
}

void FnMid(const Args& a) {
  a.RequireValue(1);
  const int64_t start = a.WholeNumber(1);
  if (start < 1) a.Fail("Invalid procedure call or argument: start " + std::to_string(start) + " is below 1");
  const int64_t n = a.Has(2) ? Length(a, 2) : INT64_MAX;
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  std::string_view s = a.Text(0, scratch);
  s.remove_prefix(CharPrefixLen(s, static_cast<size_t>(start - 1), true));
  a.ResultText(s.substr(0, n == INT64_MAX ? s.size() : CharPrefixLen(s, static_cast<size_t>(n), true)));
}

// InStr([start,] text, find [, compare]).
void FnInStr(const Args& a) {
  const bool withStart = a.Count() >= 3;
  int64_t start = 1;
  if (withStart) {
    a.RequireValue(0);
    start = a.WholeNumber(0);
    if (start < 1) a.Fail("Invalid procedure call or argument: start " + std::to_string(start) + " is below 1");
  }
  const int t = withStart ? 1 : 0;
  if (a.IsNull(t) || a.IsNull(t + 1)) return a.ResultNull();
  const bool text = TextCompare(a, t + 2);
  std::string s1, s2;
  const std::u32string hay = CodePoints(a.Text(t, s1), text);
  const std::u32string needle = CodePoints(a.Text(t + 1, s2), text);
  if (hay.empty()) return a.ResultInt(0);
  if (needle.empty()) return a.ResultInt(start);
  if (static_cast<size_t>(start) > hay.size()) return a.ResultInt(0);
  const size_t at = hay.find(needle, static_cast<size_t>(start - 1));
  a.ResultInt(at == std::u32string::npos ? 0 : static_cast<int64_t>(at + 1));
}

// InStrRev(text, find [, start [, compare]]): start -1 is the end.
void FnInStrRev(const Args& a) {
  int64_t start = -1;
  if (a.Has(2)) {
    a.RequireValue(2);
    start = a.WholeNumber(2);
    if (start == 0 || start < -1) a.Fail("Invalid procedure call or argument: start " + std::to_string(start));
  }
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  const bool text = TextCompare(a, 3);
  std::string s1, s2;
  const std::u32string hay = CodePoints(a.Text(0, s1), text);
  const std::u32string needle = CodePoints(a.Text(1, s2), text);
  if (start == -1) start = static_cast<int64_t>(hay.size());
  if (hay.empty() || static_cast<size_t>(start) > hay.size()) return a.ResultInt(0);
  if (needle.empty()) return a.ResultInt(start);
  if (needle.size() > static_cast<size_t>(start)) return a.ResultInt(0);
  const size_t at = hay.rfind(needle, static_cast<size_t>(start) - needle.size());
  a.ResultInt(at == std::u32string::npos ? 0 : static_cast<int64_t>(at + 1));
}

void FnUCase(const Args& a) { Cased(a, true); }
void FnLCase(const Args& a) { Cased(a, false); }
void FnTrim(const Args& a) { Trimmed(a, true, true); }
void FnLTrim(const Args& a) { Trimmed(a, true, false); }
void FnRTrim(const Args& a) { Trimmed(a, false, true); }

// Replace(text, find, with [, start [, count [, compare]]]): the result
// starts at `start`.
void FnReplace(const Args& a) {
  for (int i = 0; i < a.Count(); ++i) a.RequireValue(i);
  const int64_t start = a.Has(3) ? a.WholeNumber(3) : 1;
  const int64_t count = a.Has(4) ? a.WholeNumber(4) : -1;
  if (start < 1 || count < -1) a.Fail("Invalid procedure call or argument: start or count out of range");
  const bool text = TextCompare(a, 5);
  std::string s0, s1, s2;
  const std::string_view t0 = a.Text(0, s0), t1 = a.Text(1, s1), t2 = a.Text(2, s2);
  const std::u32string original = CodePoints(t0, false);
  const std::u32string with = CodePoints(t2, false);
  const std::u32string hay = text ? CodePoints(t0, true) : original;
  const std::u32string needle = CodePoints(t1, text);
  if (static_cast<size_t>(start) > original.size()) return a.ResultText("");
  // The result's length is known from the matches before it is built.
  size_t length = original.size() - static_cast<size_t>(start - 1);
  int64_t matches = 0;
  for (size_t pos = static_cast<size_t>(start - 1); !needle.empty() && (count < 0 || matches < count); ++matches) {
    const size_t at = hay.find(needle, pos);
    if (at == std::u32string::npos) break;
    length = length - needle.size() + with.size();
    pos = at + needle.size();
  }
  RequireTextSize(a, length);
  std::u32string out;
  out.reserve(length);
  size_t pos = static_cast<size_t>(start - 1);
  for (int64_t done = 0; done < matches; ++done) {
    const size_t at = hay.find(needle, pos);
    out.append(original, pos, at - pos);
    out += with;
    pos = at + needle.size();
  }
  out.append(original, pos, std::u32string::npos);
  const std::string result = FromCodePoints(out);
  RequireTextSize(a, result.size());
  a.ResultText(result);
}

void FnSpace(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t n = Length(a, 0);
  RequireTextSize(a, static_cast<size_t>(n));
  a.ResultText(std::string(static_cast<size_t>(n), ' '));
}

// String(n, character): a character code or the first character of a text.
void FnString(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  const int64_t n = Length(a, 0);
  RequireTextSize(a, static_cast<size_t>(n));
  std::string one;
  if (sqlite3_value_type(a.Raw(1)) == SQLITE_TEXT) {
    std::string scratch;
    const std::string_view s = a.Text(1, scratch);
    if (s.empty()) a.Fail("Invalid procedure call or argument: the character is empty");
    one = s.substr(0, CharPrefixLen(s, 1, true));
  } else {
    const int64_t code = a.WholeNumber(1);
    AppendCodePoint(one, Cp1252CodePoint(static_cast<unsigned char>(((code % 256) + 256) % 256)));
  }
  RequireTextSize(a, one.size() * static_cast<size_t>(n));
  std::string out;
  out.reserve(one.size() * static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) out += one;
  a.ResultText(out);
}

void FnStrReverse(const Args& a) {
  a.RequireValue(0);
  std::string scratch;
  std::u32string cps = CodePoints(a.Text(0, scratch), false);
  std::reverse(cps.begin(), cps.end());
  a.ResultText(FromCodePoints(cps));
}

void FnStrComp(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  std::string s1, s2;
  const std::string_view x = a.Text(0, s1), y = a.Text(1, s2);
  const int c = TextCompare(a, 2) ? CompareText(x, y) : x.compare(y);
  a.ResultInt(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// Character codes are those of Windows-1252; a character outside it is "?".
void FnAsc(const Args& a) {
  a.RequireValue(0);
  std::string scratch;
  const std::string_view s = a.Text(0, scratch);
  if (s.empty()) a.Fail("Invalid procedure call or argument: the text is empty");
  size_t i = 0;
  const char32_t cp = NextCodePoint(s, i);
  const unsigned char b = Cp1252ByteOf(cp);
  a.ResultInt(cp < 0x80 || b != kOtherCharClass ? b : '?');
}

void FnChr(const Args& a) {
  a.RequireValue(0);
  const int64_t code = a.WholeNumber(0);
  if (code < 0 || code > 255) a.Fail("Invalid procedure call or argument: character code " + std::to_string(code));
  std::string out;
  AppendCodePoint(out, Cp1252CodePoint(static_cast<unsigned char>(code)));
  a.ResultText(out);
}

// StrConv(text, conversion): 1 upper case, 2 lower case, 3 the first letter
// of every word upper and the rest lower; the wide and narrow conversions
// (64, 128) leave UTF-8 text as it is.
void FnStrConv(const Args& a) {
  a.RequireValue(1);
  const int64_t how = a.WholeNumber(1);
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  const std::string_view text = a.Text(0, scratch);
  if (how == 64 || how == 128) return a.ResultText(text);
  if (how < 1 || how > 3) a.Fail("Invalid procedure call or argument: conversion " + std::to_string(how));
  std::string out;
  bool wordStart = true;
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    const bool upper = how == 1 || (how == 3 && wordStart);
    AppendCodePoint(out, upper ? UpperCase(cp) : LowerCase(cp));
    wordStart = cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\0';
  }
  a.ResultText(out);
}
}  // namespace tablorn::engine::detail
