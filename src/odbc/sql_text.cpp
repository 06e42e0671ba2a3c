// Scanning statement text for line breaks and parameter markers.
#include "odbc/sql_text.h"

#include <algorithm>

#include "ulib/text.h"

namespace tablorn {
namespace {

struct Marker {
  size_t begin;
  size_t end;  // one past the marker's last character
  std::string name;
};

// Index one past the quoted run that opens at `pos`.
size_t SkipQuoted(std::string_view s, size_t pos) {
  const char quote = s[pos];
  size_t i = pos + 1;
  while (i < s.size()) {
    if (s[i] == '\\') {
      i += 2;
    } else if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
      } else {
        return i + 1;
      }
    } else {
      ++i;
    }
  }
  return s.size();
}

bool EndsName(char c) {
  switch (c) {
    // clang-format off
    case '\t': case '\n': case '\r': case ' ': case '(': case ')': case '*': case '+': case ',':
    case '-': case '/': case ';': case '=': case '[': case '\\': case ']': case '|':
      return true;
    default:
      return false;
      // clang-format on
  }
}

template <typename Visit>
void ForEachMarker(std::string_view s, Visit visit) {
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'' || c == '"' || c == '`') {
      i = SkipQuoted(s, i);
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      i += 2;
      while (i < s.size() && s[i] != '\r' && s[i] != '\n') ++i;
      while (i < s.size() && (s[i] == '\r' || s[i] == '\n')) ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t close = s.find("*/", i + 2);
      i = close == std::string_view::npos ? s.size() : close + 2;
    } else if (c == ':') {
      if (i + 1 < s.size() && (s[i + 1] == ' ' || s[i + 1] == ':' || s[i + 1] == '=')) {
        i += 2;
      } else if (i + 1 < s.size() && s[i + 1] == '"') {
        const size_t end = SkipQuoted(s, i + 1);
        // The name is the run without its quotes (an unclosed run has none at the end).
        const bool closed = end > i + 2 && end <= s.size() && s[end - 1] == '"' && end - 1 > i + 1;
        const size_t nameEnd = closed ? end - 1 : end;
        visit(Marker{i, end, std::string(s.substr(i + 2, nameEnd - (i + 2)))});
        i = end;
      } else {
        size_t end = i + 1;
        while (end < s.size() && !EndsName(s[end])) ++end;
        visit(Marker{i, end, std::string(s.substr(i + 1, end - i - 1))});
        i = end;
      }
    } else if (c == '?') {
      visit(Marker{i, i + 1, std::string()});
      ++i;
    } else {
      ++i;
    }
  }
}

}  // namespace

std::string JoinSqlLines(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < sql.size() && sql[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> ScanParamMarkers(std::string_view sql) {
  std::vector<std::string> names;
  ForEachMarker(sql, [&](const Marker& m) {
    if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
  });
  return names;
}

std::string ReplaceParamMarkers(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  size_t copied = 0;
  ForEachMarker(sql, [&](const Marker& m) {
    out.append(sql.substr(copied, m.begin - copied));
    out += '?';
    copied = m.end;
  });
  out.append(sql.substr(std::min(copied, sql.size())));
  return out;
}

std::string StatementForDriver(std::string_view sql) {
  std::string_view text = TrimEnd(sql);
  if (!text.empty() && text.back() == ';') text = TrimEnd(text.substr(0, text.size() - 1));
  return std::string(text);
}

}  // namespace tablorn
