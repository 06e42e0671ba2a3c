// Backquoting names for MySQL: identifiers, the target table and column lists.
#include "export/mysql_names.h"

#include <optional>

#include "export/column_names.h"
#include "export/mysql_reserved.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the backquoted name that starts at text[0], the closing
// backquote included, or nothing when it is not closed.
std::optional<size_t> QuotedNameLength(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '`') continue;
    if (i + 1 < text.size() && text[i + 1] == '`') {
      ++i;  // a doubled backquote inside the name
      continue;
    }
    return i + 1;
  }
  return std::nullopt;
}

// The parts of db.table or table: each plain or between backquotes, or
// nothing when the text has another form.
std::optional<std::vector<std::string_view>> QualifiedNameParts(std::string_view text) {
  std::vector<std::string_view> parts;
  while (parts.size() < 2) {
    size_t length = 0;
    if (!text.empty() && text.front() == '`') {
      const std::optional<size_t> quoted = QuotedNameLength(text);
      if (!quoted) return std::nullopt;
      length = *quoted;
    } else {
      length = std::min(text.find('.'), text.size());
      if (!IsPlainMySqlName(text.substr(0, length))) return std::nullopt;
    }
    parts.push_back(text.substr(0, length));
    text.remove_prefix(length);
    if (text.empty()) return parts;
    if (text.front() != '.') return std::nullopt;
    text.remove_prefix(1);
  }
  return std::nullopt;
}

}  // namespace

bool IsPlainMySqlName(std::string_view name) {
  if (name.empty() || !(IsLetter(name.front()) || name.front() == '_')) return false;
  for (char c : name) {
    if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != '$') return false;
  }
  return true;
}

std::string BackquoteMySqlName(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  out += '`';
  return out;
}

std::string MySqlIdentifier(std::string_view name) {
  if (IsPlainMySqlName(name) && !IsMySqlReservedWord(name)) return std::string(name);
  return BackquoteMySqlName(name);
}

std::string MySqlTableName(std::string_view name) {
  const std::optional<std::vector<std::string_view>> parts = QualifiedNameParts(name);
  if (!parts) return BackquoteMySqlName(name);
  std::string out;
  for (std::string_view part : *parts) {
    if (!out.empty()) out += '.';
    out += part.front() == '`' ? std::string(part) : MySqlIdentifier(part);
  }
  return out;
}

std::vector<std::string> MySqlColumnList(const std::vector<std::string>& names, NameRule rule, const CodePage& codePage,
                                         const std::vector<std::string>& taken) {
  std::vector<std::string> identifiers;
  for (const OutputName& column : OutputColumnNames(names, rule, codePage, taken)) {
    if (rule == NameRule::kOriginal) {
      identifiers.push_back(MySqlIdentifier(column.name));
    } else {
      identifiers.push_back(column.original || IsMySqlReservedWord(column.name) ? BackquoteMySqlName(column.name)
                                                                                : column.name);
    }
  }
  return identifiers;
}

}  // namespace tablorn
