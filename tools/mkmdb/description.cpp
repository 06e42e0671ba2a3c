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
      // The rest of the line is a field even when empty, so "a<TAB>" gives two fields and an empty
      // line gives one.
      out.push_back(line.substr(start));
      return;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Unescapes raw into storage unless it has no backslash; returns the value.
FieldText Unescape(std::string_view raw, std::string& storage) {
  // Tested on the raw text, so an escaped backslash followed by N stays a value and is not taken
  // for NULL.
  if (raw == "\\N") return std::nullopt;
  // The usual case needs no copy: the result points into the line itself and is valid as long as
  // the line is.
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
      // Adds nothing, so a field of just \e is an empty string; FormatRow needs it to keep a row
      // from being an empty line.
      case 'e': break;
      case 'N': throw Error("\\N must be the whole field");
      default: throw Error(std::string("unknown escape \\") + raw[i]);
    }
  }
  return std::string_view(storage);
}

// The keyword has to be given in lower case with its trailing blank, since just the line's letters
// are folded. A line with nothing after the keyword does not match. The name is a view into the
// line and has to be copied before the next one is read.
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

// The fields of a "#keyword<TAB>..." line after the keyword, unescaped;
// false when the line is no such line.
bool DirectiveFields(std::string_view line, std::string_view keyword, std::vector<std::string>& fields) {
  if (line.size() <= keyword.size() + 1 || line[keyword.size()] != '\t') return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != keyword[i]) return false;
  }
  std::vector<std::string_view> raw;
  SplitTabs(line.substr(keyword.size() + 1), raw);
  fields.clear();
  // One buffer serves all fields because each value is copied into the result before the next is
  // unescaped.
  std::string storage;
  for (std::string_view r : raw) {
    const FieldText v = Unescape(r, storage);
    if (!v) throw Error(std::string(keyword) + ": \\N is no name");
    fields.emplace_back(*v);
  }
  return true;
}

// Folds the first argument alone, so the second has to be in lower case.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// Blanks are kept and empty parts count: "A,,B" gives three names, the middle one empty, and an
// empty text gives one empty name.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// "#index<TAB>primary|unique|index<TAB>NAME<TAB>COLUMN[ DESC]..."
void ReadIndexLine(const std::vector<std::string>& f, DatabaseWriter& db) {
  if (f.size() < 3) throw Error("#index needs a kind, a name and at least one column");
  IndexKind kind = IndexKind::kPlain;
  bool unique = false;
  if (SameWord(f[0], "primary")) {
    kind = IndexKind::kPrimary;
  } else if (SameWord(f[0], "unique")) {
    unique = true;
  } else if (!SameWord(f[0], "index")) {
    throw Error("#index kind \"" + f[0] + "\" is none of primary, unique, index");
  }
  std::vector<std::pair<std::string, bool>> columns;
  for (std::size_t i = 2; i < f.size(); ++i) {
    std::string column = f[i];
    bool descending = false;
    // Cuts the last 5 characters off "Name DESC", leaving "Name". The length test keeps the
    // remaining name from being empty.
    if (column.size() > 5 && SameWord(column.substr(column.size() - 5), " desc")) {
      column.resize(column.size() - 5);
      descending = true;
    }
    columns.emplace_back(column, descending);
  }
  db.AddIndex(kind, f[1], columns, unique);
}

// "#column<TAB>NAME<TAB>autonumber|required|default=TEXT|validation=TEXT..."
void ReadColumnLine(const std::vector<std::string>& f, DatabaseWriter& db) {
  if (f.size() < 2) throw Error("#column needs a column name and at least one property");
  bool autoNumber = false, required = false;
  std::string defaultValue, validationRule;
  for (std::size_t i = 1; i < f.size(); ++i) {
    const std::string& p = f[i];
    if (SameWord(p, "autonumber")) {
      autoNumber = true;
    } else if (SameWord(p, "required")) {
      // The length test demands text after the equals sign, so a bare "default=" ends in the error
      // below.
      required = true;
    } else if (p.size() > 8 && SameWord(p.substr(0, 8), "default=")) {
      defaultValue = p.substr(8);
    } else if (p.size() > 11 && SameWord(p.substr(0, 11), "validation=")) {
      validationRule = p.substr(11);
    } else {
      throw Error("#column property \"" + p + "\" is none of autonumber, required, default=..., validation=...");
    }
  }
  db.SetColumnProperties(f[0], autoNumber, required, defaultValue, validationRule);
}

// "#relationship<TAB>NAME<TAB>TABLE<TAB>COLUMNS<TAB>REFERENCED<TAB>COLUMNS[<TAB>FLAG]..."
void ReadRelationshipLine(const std::vector<std::string>& f, DatabaseWriter& db) {
  if (f.size() < 5)
    throw Error("#relationship needs a name, a table, its columns, the referenced table and its columns");
  DatabaseWriter::Relationship r;
  r.name = f[0];
  r.table = f[1];
  r.columns = SplitCommas(f[2]);
  r.referencedTable = f[3];
  r.referencedColumns = SplitCommas(f[4]);
  // Flags may come in any order; without them the relationship is enforced and does not cascade.
  for (std::size_t i = 5; i < f.size(); ++i) {
    if (SameWord(f[i], "cascade-update")) {
      r.cascadeUpdates = true;
    } else if (SameWord(f[i], "cascade-delete")) {
      r.cascadeDeletes = true;
    } else if (SameWord(f[i], "no-integrity")) {
      r.enforced = false;
    } else {
      throw Error("#relationship flag \"" + f[i] + "\" is none of cascade-update, cascade-delete, no-integrity");
    }
  }
  db.AddRelationship(std::move(r));
}

}  // namespace

// Reads line by line with a state that says what the next plain line means: a column header, a
// table row or a query row. Directives are tried before plain lines. An error leaves through the
// catch, and the unfinished writer then removes its temporary file.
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
        // The table is not begun yet, because its columns come with the next plain line.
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
      std::vector<std::string> directive;
      if (DirectiveFields(line, "#index", directive) || DirectiveFields(line, "#column", directive)) {
        if (state != State::kRows) throw Error("#index and #column lines belong after a table's column header");
        (line[1] == 'i' || line[1] == 'I' ? ReadIndexLine : ReadColumnLine)(directive, db);
        continue;
      }
      if (DirectiveFields(line, "#linked", directive)) {
        if (state == State::kHeader) throw Error("table \"" + table_name + "\" has no column header");
        if (directive.size() != 1) throw Error("#linked needs the table's name alone");
        db.AddLinkedTable(directive[0]);
        // The writer has closed its table by now, so a plain line that follows is an error until a
        // new table or query starts.
        state = State::kNoTable;
        continue;
      }
      if (DirectiveFields(line, "#relationship", directive)) {
        if (state == State::kHeader) throw Error("table \"" + table_name + "\" has no column header");
        ReadRelationshipLine(directive, db);
        state = State::kNoTable;
        continue;
      }
      // Other lines starting with # are comments, which is why EscapeField writes a leading # of a
      // value as \#.
      if (line.empty() || line[0] == '#') continue;
      SplitTabs(line, raw);
      // Grown before any field is unescaped, since the values may be views into these strings and
      // resizing could move them. It does not shrink, so later lines reuse the buffers.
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
    // With no line read there is no number to report. Errors raised by Finish carry the number of
    // the last line.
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
  // Applies to every field, not just the first of a row; Unescape turns \# back into #.
  if (!out.empty() && out[0] == '#') out.insert(0, "\\");
  return out;
}

std::string FormatRow(std::span<const FieldText> values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) line.push_back('\t');
    line += EscapeField(values[i]);
  }
  // A single empty value would give an empty line, which the reader skips; \e keeps the row.
  if (line.empty()) line = "\\e";
  return line;
}

}  // namespace tablorn::mkmdb
