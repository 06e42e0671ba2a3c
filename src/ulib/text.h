// Small helpers on byte texts: trimming, ASCII case, searching and replacing.
#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// Removes every byte of value 32 or less at the end.
inline std::string_view TrimEnd(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return s.substr(0, end);
}

// Removes every byte of value 32 or less at both ends.
inline std::string_view Trim(std::string_view s) {
  s = TrimEnd(s);
  size_t begin = 0;
  while (begin < s.size() && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
  return s.substr(begin);
}

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Folds only the letters A to Z.
inline std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// Equality with only A to Z folded to a to z.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

inline bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The number of occurrences of a non-empty `part`, counted left to right
// without overlap.
inline size_t CountOf(std::string_view s, std::string_view part) {
  size_t count = 0;
  for (size_t hit = 0; (hit = s.find(part, hit)) != std::string_view::npos; hit += part.size()) ++count;
  return count;
}

// Every occurrence of a non-empty `from` replaced by `to`, left to right,
// without rescanning inserted text.
inline std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(s.substr(pos, hit - pos)).append(to);
  }
  out.append(s.substr(pos));
  return out;
}

}  // namespace tablorn
