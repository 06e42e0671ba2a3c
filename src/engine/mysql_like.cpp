// Access LIKE patterns as MySQL LIKE or REGEXP conditions.
#include <optional>

#include "engine/mysql_translator.h"

namespace tablorn::engine::detail {
namespace {

bool IsAsciiPunct(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
}

// One [...] set of the pattern from `at` (at its "["): the end past its "]".
size_t SetEnd(std::string_view pattern, size_t at) {
  const size_t end = pattern.find(']', at + 1);
  if (end == std::string_view::npos) throw MysqlRefusal{"the LIKE pattern has a \"[\" without its \"]\""};
  if (end == at + 1) throw MysqlRefusal{"the LIKE pattern has an empty \"[]\""};
  return end + 1;
}

// The pattern as a LIKE pattern with "|" as the escape character; nullopt
// when it needs more than LIKE has (# or a set of characters).
std::optional<std::string> AsLikePattern(std::string_view pattern, bool ansi, bool& escaped) {
  std::string out;
  for (size_t at = 0; at < pattern.size();) {
    char c = pattern[at];
    if (c == '#') return std::nullopt;
    if (c == '[') {
      const size_t end = SetEnd(pattern, at);
      if (end != at + 3 || pattern[at + 1] == '!') return std::nullopt;
      c = pattern[at + 1];  // [*], [?], [#], [[]: the character itself
      at = end;
    } else {
      ++at;
      // Statements read % and _ as * and ?, as Access's ANSI mode does.
      if (c == '*' || (ansi && c == '%')) {
        out += '%';
        continue;
      }
      if (c == '?' || (ansi && c == '_')) {
        out += '_';
        continue;
      }
    }
    if (c == '%' || c == '_' || c == '|') {
      out += '|';
      escaped = true;
    }
    out += c;
  }
  return out;
}

// The pattern as a regular expression that both MySQL's and MariaDB's
// REGEXP read alike: punctuation quoted by a backslash, "." matching line
// ends too, anchored at both ends of the text.
std::string AsRegexp(std::string_view pattern, bool ansi) {
  std::string out = "(?s)^";
  for (size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    if (c == '[') {
      const size_t end = SetEnd(pattern, at);
      out += '[';
      size_t k = at + 1;
      if (pattern[k] == '!' && k + 1 < end - 1) {
        out += '^';
        ++k;
      }
      for (; k < end - 1; ++k) {
        const char s = pattern[k];
        const bool range = s == '-' && k > at + 1 && k + 1 < end - 1;
        if (IsAsciiPunct(s) && !range) out += '\\';
        out += s;
      }
      out += ']';
      at = end;
      continue;
    }
    ++at;
    if (c == '*' || (ansi && c == '%')) {
      out += ".*";
    } else if (c == '?' || (ansi && c == '_')) {
      out += '.';
    } else if (c == '#') {
      out += "[0-9]";
    } else {
      if (IsAsciiPunct(c) && c != ' ') out += '\\';
      out += c;
    }
  }
  return out + "\\z";
}

}  // namespace

std::string MysqlLike(const std::string& value, std::string_view pattern, bool negated, bool jetWildcards) {
  bool escaped = false;
  if (const auto like = AsLikePattern(pattern, !jetWildcards, escaped)) {
    return "(" + value + (negated ? " NOT LIKE " : " LIKE ") + MysqlText(*like) + (escaped ? " ESCAPE '|')" : ")");
  }
  return "(" + value + (negated ? " NOT REGEXP " : " REGEXP ") + MysqlText(AsRegexp(pattern, !jetWildcards)) + ")";
}

}  // namespace tablorn::engine::detail
