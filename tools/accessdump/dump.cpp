// Listing, describing and dumping the tables of an Access file.
#include "dump.h"

#include "access/row_cursor.h"
#include "ulib/error.h"

namespace tablorn::accessdump {
namespace {

// Output collected in a buffer and written in large pieces.
class Output {
 public:
  // Reserves 64 KiB past the flush mark so that a line crossing it seldom makes the buffer grow.
  explicit Output(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 65536); }
  ~Output() { Flush(); }
  std::string& Buffer() { return buffer_; }
  // The size is checked only at line ends, so a line is held whole whatever its length. References
  // from Buffer stay valid after a flush because the same string is reused.
  void EndLine() {
    buffer_.push_back('\n');
    if (buffer_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
      throw Error("cannot write the output");
    }
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  std::FILE* out_;
  std::string buffer_;
};

// Escapes the characters that delimit fields and lines. The backslash is doubled too, so a text of
// \N comes out as \\N and cannot be mistaken for the NULL marker DumpTable writes.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out.push_back(c);
    }
  }
}

// Only text values go through escaping; other forms are written as AppendCanonicalText gives them.
bool NeedsEscape(const access::Column& c) { return access::ValueFormOf(c.kind) == access::ValueForm::kText; }

}  // namespace

void ListTables(const access::Database& db, bool includeSystem, std::FILE* out) {
  for (const std::string& name : db.TableNames(includeSystem)) {
    const access::TableDef t = db.Table(name);
    // rowCountHint comes with the table definition; the rows are not counted here.
    std::fprintf(out, "%s\t%zu columns\t%u rows\n", name.c_str(), t.columns.size(), t.rowCountHint);
  }
}

void DescribeTable(const access::Database& db, const std::string& table, std::FILE* out) {
  const access::TableDef t = db.Table(table);
  for (const access::Column& c : t.columns) {
    std::string kind(access::ColumnKindName(c.kind));
    if (c.kind == access::ColumnKind::Unknown) kind += " (type " + std::to_string(c.typeCode) + ")";
    std::fprintf(out, "%s\t%s\tsize %u\tprecision %u\tscale %u\t%s%s%s%s\t%s\n", c.name.c_str(), kind.c_str(), c.size,
                 c.precision, c.scale, c.nullable ? "NULL" : "NOT NULL", c.autoNumber ? " AutoNumber" : "",
                 c.calculated ? " calculated" : "", c.hyperlink ? " hyperlink" : "", c.format.c_str());
  }
  // Indexed by the value of x.kind, so the order here must follow the order of that enum.
  static constexpr const char* kKinds[] = {"index", "primary key", "foreign-key index"};
  for (const access::Index& x : t.indexes) {
    std::string columns;
    for (const access::IndexColumn& c : x.columns) {
      if (!columns.empty()) columns += ", ";
      // c.column is a position in t.columns, not a column number to search for.
      columns += t.columns[static_cast<std::size_t>(c.column)].name + (c.descending ? " DESC" : "");
    }
    std::fprintf(out, "%s %s\t(%s)\treal %d%s%s%s\n", kKinds[static_cast<int>(x.kind)], x.name.c_str(), columns.c_str(),
                 x.realIndex, x.unique ? " unique" : "", x.ignoreNulls ? " ignore-nulls" : "",
                 x.required ? " required" : "");
  }
}

void DumpTable(const access::Database& db, const std::string& table, std::FILE* file) {
  const access::TableDef t = db.Table(table);
  Output out(file);
  std::string& line = out.Buffer();
  // The header line is written even for a table without rows.
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    if (i) line.push_back('\t');
    AppendEscaped(line, t.columns[i].name);
  }
  out.EndLine();
  access::RowCursor rows(db, t);
  // Reused across rows to keep its capacity.
  std::string value;
  const int columns = static_cast<int>(t.columns.size());
  while (rows.Next()) {
    std::string& buffer = out.Buffer();
    for (int i = 0; i < columns; ++i) {
      if (i) buffer.push_back('\t');
      // NULL is tested first and prints as \N, which keeps it distinct from an empty text.
      if (rows.IsNull(i)) {
        buffer += "\\N";
      } else if (NeedsEscape(t.columns[static_cast<std::size_t>(i)])) {
        // AppendCanonicalText adds to what is there, so the previous value must go first.
        value.clear();
        access::AppendCanonicalText(rows, i, value);
        AppendEscaped(buffer, value);
      } else {
        access::AppendCanonicalText(rows, i, buffer);
      }
    }
    out.EndLine();
  }
}

}  // namespace tablorn::accessdump
