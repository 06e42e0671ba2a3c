// libFuzzer target: the escaping of text values in INSERT statements. Every
// text must come out as one complete MySQL literal: a bare number, or one
// string literal in ' or " that ends exactly at the end. Decoded as MySQL
// reads it (backslash escapes on), it must give what the README promises:
// the text trimmed, one enclosing pair of quotes removed per pass, line ends
// as line feeds, typographic double quotes straight, every other byte
// (backslashes and NUL included) unchanged.
//
// Input: a mode byte (bit 0: single-byte code page instead of UTF-8), then
// the text of the value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "export/column_selection.h"
#include "export/quote_field.h"
#include "format/regional_settings.h"
#include "support/memory_source.h"
#include "ulib/codepage.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBytes(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Pairs of ", ' or ` that enclose the whole text go, one pair per pass; a
// pass over a single quote character takes it away.
std::string_view Unquoted(std::string_view s) {
  while (!s.empty()) {
    const char first = s.front();
    if ((first != '"' && first != '\'' && first != '`') || s.back() != first) break;
    s = s.size() == 1 ? std::string_view() : s.substr(1, s.size() - 2);
    if (s.size() < 2) break;
  }
  return s;
}

// What the README promises the literal loads as.
std::string Promised(std::string_view text, bool utf8) {
  const std::string_view t = Unquoted(TrimBytes(text));
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += '\n';
      if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else if (utf8 && u == 0xE2 && t.substr(i, 3) == "\xE2\x80\x9C") {
      out += '"';
      i += 2;
    } else if (utf8 && u == 0xE2 && t.substr(i, 3) == "\xE2\x80\x9D") {
      out += '"';
      i += 2;
    } else if (!utf8 && (u == 147 || u == 148)) {
      out += '"';
    } else {
      out += c;
    }
  }
  return out;
}

// A bare MySQL number: an optional minus, digits with at most one point.
bool IsBareNumber(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (char c : s) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The value of a MySQL string literal that fills all of `s`, or nothing
// when `s` is not exactly one complete literal.
std::optional<std::string> DecodeMySqlString(std::string_view s) {
  if (s.size() < 2 || (s.front() != '\'' && s.front() != '"')) return std::nullopt;
  const char quote = s.front();
  std::string out;
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out += quote;
        ++i;
        continue;
      }
      if (i + 1 != s.size()) return std::nullopt;  // the literal ends early
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '0': out += '\0'; break;
      case 'b': out += '\b'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'Z': out += '\x1a'; break;
      case '%': out += "\\%"; break;
      case '_': out += "\\_"; break;
      default: out += s[i]; break;
    }
  }
  return std::nullopt;  // never closed
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) == 0;
  const tablorn::RegionalSettings regional{
      {}, utf8 ? tablorn::CodePage{} : tablorn::CodePage{tablorn::TextMode::SingleByte, "CP1252"}};
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  tablorn::test::MemorySource source({{"Text", tablorn::ftMemo}}, {{text}});
  source.Open("");
  tablorn::ColumnSelection column;
  column.field = &source.Fields(0);
  column.exported = true;
  std::string literal;
  tablorn::ValueQuoter(regional).Append(literal, source.Fields(0), column);

  if (literal.find('\0') != std::string::npos) __builtin_trap();
  const std::string promised = Promised(text, utf8);
  if (literal.front() != '\'' && literal.front() != '"') {
    if (!IsBareNumber(literal) || literal != promised) __builtin_trap();
    return 0;
  }
  const std::optional<std::string> decoded = DecodeMySqlString(literal);
  if (!decoded || *decoded != promised) __builtin_trap();
  return 0;
}
