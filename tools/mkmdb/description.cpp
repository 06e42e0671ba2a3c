// Reading a database description line by line, and writing rows in its form.
#include "mkmdb/description.h"

#include <vector>

#include "mkmdb/column.h"
#include "mkmdb/database_writer.h"
#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

// Splits a line at TABs into raw (still escaped) fields.
void SplitTabs(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      out.push_back(line.substr(start));
      return;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Unescapes raw into storage unless it has no backslash; returns the value.
FieldText Unescape(std::string_view raw, std::string& storage) {
  if (raw == "\\N") return std::nullopt;
  if (raw.find('\\') == std::string_view::npos) return raw;
  storage.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c != '\\') {
      storage.push_back(c);
      continue;
    }
    if (++i == raw.size()) throw Error("a backslash at the end of a field");
    switch (raw[i]) {
      case '\\': storage.push_back('\\'); break;
      case 't': storage.push_back('\t'); break;
      case 'n': storage.push_back('\n'); break;
      case 'r': storage.push_back('\r'); break;
      case '#': storage.push_back('#'); break;
      case 'e': break;
      case 'N': throw Error("\\N must be the whole field");
      default: throw Error(std::string("unknown escape \\") + raw[i]);
    }
  }
  return std::string_view(storage);
}

bool IsKeywordLine(std::string_view line, std::string_view kKeyword, std::string_view& name) {
  if (line.size() <= kKeyword.size()) return false;
  for (std::size_t i = 0; i < kKeyword.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kKeyword[i]) return false;
  }
  name = line.substr(kKeyword.size());
  return true;
}

}  // namespace

WriteSummary WriteDescription(std::istream& in, const std::string& path) {
  DatabaseWriter db(path);
  WriteSummary summary;
  enum class State { kNoTable, kHeader, kRows, kQueryRows } state = State::kNoTable;
  std::vector<std::string_view> raw;
  std::vector<std::string> storage;
  std::vector<FieldText> values;
  std::string table_name;
  std::string line;
  std::uint64_t line_number = 0;
  try {
    while (std::getline(in, line)) {
      ++line_number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string_view name;
      if (IsKeywordLine(line, "#table ", name)) {
        table_name = std::string(name);
        state = State::kHeader;
        continue;
      }
      if (IsKeywordLine(line, "#query ", name)) {
        if (state == State::kHeader) throw Error("table \"" + table_name + "\" has no column header");
        db.BeginQuery(std::string(name));
        state = State::kQueryRows;
        continue;
      }
      if (state == State::kQueryRows && IsKeywordLine(line, "#flags ", name)) {
        db.SetQueryFlags(std::string(name));
        continue;
      }
      if (line.empty() || line[0] == '#') continue;
      SplitTabs(line, raw);
      if (storage.size() < raw.size()) storage.resize(raw.size());
      if (state == State::kNoTable) throw Error("a row before the first \"#table\" line");
      if (state == State::kHeader) {
        std::vector<Column> columns;
        for (std::size_t i = 0; i < raw.size(); ++i) {
          const FieldText spec = Unescape(raw[i], storage[i]);
          if (!spec) throw Error("\\N in the column header");
          columns.push_back(ParseColumnSpec(*spec));
        }
        db.BeginTable(table_name, std::move(columns));
        ++summary.tables;
        state = State::kRows;
        continue;
      }
      values.resize(raw.size());
      for (std::size_t i = 0; i < raw.size(); ++i) values[i] = Unescape(raw[i], storage[i]);
      if (state == State::kQueryRows) {
        db.AddQueryRow(values);
        continue;
      }
      db.AddRow(values);
      ++summary.rows;
    }
    if (in.bad()) throw Error("cannot read the description");
    if (state == State::kHeader) throw Error("table \"" + table_name + "\" has no column header");
    db.Finish();
  } catch (const Error& e) {
    if (line_number == 0) throw;
    throw Error("line " + std::to_string(line_number) + ": " + e.what());
  }
  return summary;
}

std::string EscapeField(FieldText value) {
  if (!value) return "\\N";
  std::string out;
  out.reserve(value->size());
  for (char c : *value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  if (!out.empty() && out[0] == '#') out.insert(0, "\\");
  return out;
}

std::string FormatRow(std::span<const FieldText> values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) line.push_back('\t');
    line += EscapeField(values[i]);
  }
  if (line.empty()) line = "\\e";
  return line;
}

}  // namespace tablorn::mkmdb
