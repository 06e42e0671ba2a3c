// The CREATE TABLE statement of a dumped table: columns, keys and indexes as Access holds them.
#include "export/dump_create_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "export/mysql_names.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// MySQL's limits: the bytes of a row's columns (BLOBs count a few), the
// bytes of one index key (InnoDB, DYNAMIC rows) and of a name's characters.
constexpr int kMaxRowBytes = 65535 - 1024;  // room for the row's own bookkeeping
// InnoDB refuses a table whose longest row could not fit half a page
// (8,126 bytes); columns of more than 255 bytes can move off the page and
// keep a 40-byte reference in it.
constexpr int kMaxInlineBytes = 8126 - 300;
// Bytes a column counts in the page once its value can be stored outside it.
constexpr int kOffPageReference = 40;
// At four bytes a character this is room for 768 characters in all parts of a key together.
constexpr int kMaxKeyBytes = 3072;
constexpr int kBlobPrefixCharacters = 255;  // Access indexes the first 255 characters of a Memo
constexpr size_t kMaxNameCharacters = 64;
constexpr int kBytesPerCharacter = 4;

// Counts characters by skipping the continuation bytes (binary 10xxxxxx), so a two-byte letter
// counts once.
size_t Utf8Length(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `characters` characters of a UTF-8 text.
std::string_view Utf8Prefix(std::string_view text, size_t characters) {
  // The cut falls just before the first byte of the character after the last one kept, so no
  // character is split. For "äb" and 1, the bytes are C3 A4 62: C3 is counted, A4 skipped, and 62
  // ends the prefix at two bytes. The result is a view into `text` and lives no longer than it.
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((text[i] & 0xC0) == 0x80) continue;
    if (seen++ == characters) return text.substr(0, i);
  }
  return text;
}

// ASCII case is ignored because MySQL treats index names that differ only in case as the same
// name.
bool Taken(std::string_view name, const std::vector<std::string>& taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameTextAscii(t, name); });
}

// An optional minus and at least one digit: "-" alone, "+5" and the empty text are refused.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs digits on both sides of a point, so "5.", ".5" and "1e5" are refused, and a default
// written that way is left out with a note.
bool IsDecimalNumber(std::string_view text) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return IsWholeNumber(text);
  const std::string_view fraction = text.substr(dot + 1);
  return IsWholeNumber(text.substr(0, dot)) && !fraction.empty() &&
         std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects a text that IsWholeNumber accepts. One beyond 64 bits makes from_chars report an error
// and counts as out of range, which is why BigInt needs no case of its own.
bool InRange(std::string_view text, access::ColumnKind kind) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  switch (kind) {
    case access::ColumnKind::Byte: return value >= 0 && value <= 255;
    case access::ColumnKind::Integer: return value >= -32768 && value <= 32767;
    case access::ColumnKind::Long:
      return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    default: return true;
  }
}

// The text of an Access string literal ("abc", with "" for a quote), or
// nullopt when the default is not one.
bool UnquoteAccessText(std::string_view text, std::string& out) {
  // The shortest literal is two quotes around nothing; both ends must be the same kind of quote.
  if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') || text.back() != text.front()) return false;
  const char quote = text.front();
  out.clear();
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == quote) {
      // A quote inside must be followed by another one before the closing quote. "a""b" gives a"b,
      // while the expression "A" & "B" fails at its second quote, which a blank follows. On
      // failure `out` may hold the part read so far.
      if (i + 2 >= text.size() || text[i + 1] != quote) return false;
      ++i;
    }
    out += text[i];
  }
  return true;
}

std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

// The bytes a column is reckoned to take inside the page. A VARCHAR(63) has 252 bytes of text and
// counts 256 with its length bytes and the 2 added here; a VARCHAR(64) can reach 256 bytes of
// text, may move off the page and counts 40.
int InlineBytes(const MySqlColumnType& t) {
  if (t.blob) return kOffPageReference;
  if (t.keyBytes > 255) return kOffPageReference;
  return t.rowBytes + 2;
}

// Indexes of every kind count here, those of foreign keys too, although the statement does not
// write them.
bool InSomeIndex(const access::TableDef& table, size_t column) {
  return std::any_of(table.indexes.begin(), table.indexes.end(), [&](const access::Index& x) {
    return std::any_of(x.columns.begin(), x.columns.end(),
                       [&](const access::IndexColumn& c) { return static_cast<size_t>(c.column) == column; });
  });
}

// One column of an index being built; `column` is its position in the table's columns.
struct KeyPart {
  int column;
  bool descending;
  int prefix;  // characters or bytes; 0: the whole value
};

}  // namespace

// Returns a name not yet in `taken` and adds it there, so that successive calls with the same list
// never give the same name twice. Trailing blanks go after the cut to 64 characters, as the cut
// itself can expose one.
std::string UniqueMySqlName(std::string_view name, std::vector<std::string>& taken) {
  std::string base(Utf8Prefix(name, kMaxNameCharacters));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base.empty()) base = "key";
  std::string candidate = base;
  // The base is shortened to make room for the suffix: a taken name of 64 characters keeps its
  // first 62 and gets "_2". The suffix is ASCII, so its bytes equal its characters.
  for (int n = 2; Taken(candidate, taken); ++n) {
    const std::string suffix = "_" + std::to_string(n);
    candidate = std::string(Utf8Prefix(base, kMaxNameCharacters - suffix.size())) + suffix;
  }
  taken.push_back(candidate);
  return candidate;
}

// The default as a MySQL literal, or an empty string when it cannot be carried over exactly, which
// the caller turns into a note. Expressions such as Date() end up there as well. An empty text
// default comes back as two single quotes and so differs from no default.
std::string MySqlDefault(const access::Column& column, const MySqlColumnType& type) {
  std::string_view text = column.defaultValue;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // MySQL takes no literal default on TEXT and BLOB columns, so the final type decides here, not
  // the Access kind.
  if (text.empty() || type.blob) return "";
  using access::ColumnKind;
  switch (column.kind) {
    case ColumnKind::Boolean:
      // Access's True is -1, but the dumped BOOLEAN column holds 1.
      if (SameTextAscii(text, "True") || SameTextAscii(text, "Yes") || SameTextAscii(text, "On") || text == "-1" ||
          text == "1")
        return "1";
      if (SameTextAscii(text, "False") || SameTextAscii(text, "No") || SameTextAscii(text, "Off") || text == "0")
        return "0";
      return "";
    case ColumnKind::Byte:
    case ColumnKind::Integer:
    case ColumnKind::Long:
    case ColumnKind::BigInt: return IsWholeNumber(text) && InRange(text, column.kind) ? std::string(text) : "";
    case ColumnKind::Currency:
    case ColumnKind::Single:
    case ColumnKind::Double:
    case ColumnKind::Numeric: {
      if (!IsDecimalNumber(text)) return "";
      if (column.kind == ColumnKind::Numeric) {
        // The digits must fit DECIMAL(p,s).
        const size_t dot = text.find('.');
        // The digits before the point without the sign: in "-12.5" the point is at 3, so two
        // characters are taken from position 1. For DECIMAL(5,2), "123.45" fits, and "1234.5" is
        // refused because only three whole digits have room.
        const std::string_view whole = text.substr(
            text[0] == '-' ? 1 : 0, dot == std::string_view::npos ? text.npos : dot - (text[0] == '-' ? 1 : 0));
        const size_t fraction = dot == std::string_view::npos ? 0 : text.size() - dot - 1;
        if (fraction > column.scale || whole.size() > static_cast<size_t>(column.precision - column.scale)) return "";
      }
      // DECIMAL(19,4) keeps four decimals; a default with more is refused rather than rounded.
      if (column.kind == ColumnKind::Currency && text.find('.') != std::string_view::npos &&
          text.size() - text.find('.') - 1 > 4)
        return "";
      return std::string(text);
    }
    case ColumnKind::Text: {
      std::string value;
      // A backslash starts an escape in a MySQL string under the default SQL mode and would change
      // the value. The explicit length 2 keeps the NUL in the searched set, where a plain literal
      // would end at it.
      if (!UnquoteAccessText(text, value) || Utf8Length(value) > column.size ||
          value.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
        return "";
      std::string literal = "'";
      for (const char c : value) {
        if (c == '\'') literal += '\'';
        literal += c;
      }
      return literal + "'";
    }
    default: return "";
  }
}

// Settles the column types first, because the defaults, the key prefixes and the key lengths all
// depend on whether a column ended up as a blob. Then come the column lines, the keys and the
// joined statement. `fractionalSeconds` goes by column position; columns beyond its end count as
// false.
DumpTableSchema DumpSchemaOf(const access::TableDef& table, const std::vector<bool>& fractionalSeconds) {
  DumpTableSchema out;
  // A loss is recorded twice: as a note, and as a warning that also names the table. Line breaks
  // in names and rules become blanks, so each stays on one line.
  const auto note = [&](const std::string& text) {
    out.notes.push_back(OneLine(text));
    out.warnings.push_back("table \"" + table.name + "\": " + OneLine(text));
  };
  const size_t count = table.columns.size();
  std::vector<bool> asBlob(count, false);
  for (size_t i = 0; i < count; ++i) {
    out.columns.push_back(MySqlTypeOf(table.columns[i], i < fractionalSeconds.size() && fractionalSeconds[i]));
  }
  // MySQL refuses a table whose VARCHARs together could pass its row
  // limits: the longest go to TEXT, which holds the same values (unindexed
  // columns first).
  for (;;) {
    int rowBytes = 0;
    int inlineBytes = 0;
    for (const MySqlColumnType& t : out.columns) {
      rowBytes += t.rowBytes;
      inlineBytes += InlineBytes(t);
    }
    if (rowBytes <= kMaxRowBytes && inlineBytes <= kMaxInlineBytes) break;
    size_t longest = count;
    const auto better = [&](size_t i) {
      if (longest == count) return true;
      const bool indexed = InSomeIndex(table, i), longestIndexed = InSomeIndex(table, longest);
      if (indexed != longestIndexed) return !indexed;
      return InlineBytes(out.columns[i]) > InlineBytes(out.columns[longest]);
    };
    for (size_t i = 0; i < count; ++i) {
      if (out.columns[i].text && !out.columns[i].blob && InlineBytes(out.columns[i]) > kOffPageReference && better(i))
        longest = i;
    }
    if (longest == count) break;
    out.columns[longest] = MySqlTypeOf(table.columns[longest], false, true);
    note("column \"" + table.columns[longest].name + "\" is TEXT, not VARCHAR(" +
         std::to_string(table.columns[longest].size) + "): the table's VARCHARs together would pass MySQL's row limit");
  }

  // Which column is the AutoNumber MySQL counts on.
  int autoColumn = -1;
  // MySQL allows one AUTO_INCREMENT column in a table, and only on a number type: the first
  // whole-number AutoNumber gets it, and a GUID AutoNumber never does.
  for (size_t i = 0; i < count; ++i) {
    if (table.columns[i].autoNumber && out.columns[i].integer && autoColumn < 0) autoColumn = static_cast<int>(i);
  }

  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    const access::Column& c = table.columns[i];
    const MySqlColumnType& t = out.columns[i];
    std::string line = "  " + BackquoteMySqlName(c.name) + " " + t.name;
    if (!c.nullable) line += " NOT NULL";
    if (static_cast<int>(i) == autoColumn) line += " AUTO_INCREMENT";
    // MySQL refuses a DEFAULT on an AUTO_INCREMENT column, so that column's default is passed over
    // without a note.
    if (!c.defaultValue.empty() && static_cast<int>(i) != autoColumn) {
      const std::string literal = MySqlDefault(c, t);
      if (!literal.empty()) {
        line += " DEFAULT " + literal;
      } else {
        note("column \"" + c.name + "\": the default " + c.defaultValue + " is no literal MySQL takes; left out");
      }
    }
    if (!c.validationRule.empty())
      note("column \"" + c.name + "\": the validation rule " + c.validationRule + " is not carried over");
    if (c.autoNumber && c.kind == access::ColumnKind::Guid)
      note("column \"" + c.name + "\": a GUID AutoNumber is carried over as its values, without new ones");
    lines.push_back(std::move(line));
  }
  if (!table.validationRule.empty())
    note("the table's validation rule " + table.validationRule + " is not carried over");

  // Keys and indexes: the primary key, then the others in Access's order.
  std::vector<std::string> names{"PRIMARY"};
  // Set once a written index starts with the AutoNumber column; otherwise one is added after the
  // loop.
  bool autoIndexed = false;
  bool havePrimary = false;
  std::vector<const access::Index*> ordered;
  for (const access::Index& x : table.indexes) {
    if (x.kind == access::IndexKind::PrimaryKey) ordered.insert(ordered.begin(), &x);
    else if (x.kind == access::IndexKind::Plain) ordered.push_back(&x);
    // Foreign-key indexes are MySQL's to make when the constraint is added.
  }
  for (const access::Index* x : ordered) {
    // An index without columns would give an empty key list, and parts.front() below needs at
    // least one part.
    if (x->columns.empty()) continue;
    std::vector<KeyPart> parts;
    int fixedBytes = 0;
    for (const access::IndexColumn& ic : x->columns) {
      const MySqlColumnType& t = out.columns[static_cast<size_t>(ic.column)];
      if (t.blob) {
        // A Text column written as TEXT keeps an index of its whole length.
        const access::Column& c = table.columns[static_cast<size_t>(ic.column)];
        // The prefix counts characters for TEXT types and bytes for BLOB types, hence the factor
        // below. A Memo part takes 255 * 4 = 1,020 bytes, a LONGBLOB part 255.
        const int prefix = c.kind == access::ColumnKind::Text && c.size > 0 ? c.size : kBlobPrefixCharacters;
        parts.push_back({ic.column, ic.descending, prefix});
        fixedBytes += prefix * (t.text ? kBytesPerCharacter : 1);
      } else {
        parts.push_back({ic.column, ic.descending, 0});
        fixedBytes += t.keyBytes;
      }
    }
    bool unique = x->unique;
    bool primary = x->kind == access::IndexKind::PrimaryKey && !havePrimary;
    if (fixedBytes > kMaxKeyBytes) {
      // Shorten every text part alike until the key fits; the index then
      // only sorts, it cannot keep values unique.
      int textParts = 0;
      int otherBytes = 0;
      for (const KeyPart& p : parts) {
        const MySqlColumnType& t = out.columns[static_cast<size_t>(p.column)];
        if (t.text || t.blob) ++textParts;
        else otherBytes += t.keyBytes;
      }
      // A key of one Long and four Memos needs 4 + 4 * 1,020 = 4,084 bytes. Each Memo then gets
      // (3,072 - 4) / 4 / 4 = 191 characters, and rounding down keeps the sum within the limit.
      // Zero or less means that the other parts leave no room, or that there is no text part to
      // shorten.
      const int each = textParts > 0 ? (kMaxKeyBytes - otherBytes) / textParts / kBytesPerCharacter : 0;
      if (each <= 0) {
        note("index \"" + x->name + "\" is left out: its key is longer than MySQL's index keys");
        continue;
      }
      for (KeyPart& p : parts) {
        const MySqlColumnType& t = out.columns[static_cast<size_t>(p.column)];
        if (t.text || t.blob) p.prefix = each;
      }
      if (unique || primary) {
        note(std::string(primary ? "the primary key" : "unique index") + " \"" + x->name +
             "\" is a plain index: its key is longer than MySQL's index keys and only a prefix of it is indexed");
      }
      // Two long values may share the indexed prefix and still differ; a unique key would reject
      // the second row.
      unique = false;
      primary = false;
    }
    std::string columns;
    for (const KeyPart& p : parts) {
      if (!columns.empty()) columns += ",";
      columns += BackquoteMySqlName(table.columns[static_cast<size_t>(p.column)].name);
      if (p.prefix > 0) columns += "(" + std::to_string(p.prefix) + ")";
      if (p.descending) columns += " DESC";
    }
    // Only the leading column counts: MySQL cannot use an index that has the AUTO_INCREMENT column
    // in a later place.
    if (parts.front().column == autoColumn) autoIndexed = true;
    // The leading columns that are indexed whole, up to the first one with a prefix: for a Long, a
    // Memo and another Long only the first is listed. The primary key is recorded too, as this
    // runs before its branch leaves the loop.
    std::vector<int> full;
    for (const KeyPart& p : parts) {
      if (p.prefix > 0) break;
      full.push_back(p.column);
    }
    if (!full.empty()) out.fullIndexes.push_back(std::move(full));
    if (primary) {
      havePrimary = true;
      lines.push_back("  PRIMARY KEY (" + columns + ")");
      continue;
    }
    // `names` starts with PRIMARY, which MySQL reserves for the primary key, so an Access index
    // called "Primary" becomes "Primary_2".
    const std::string name = UniqueMySqlName(x->name, names);
    lines.push_back(std::string(unique ? "  UNIQUE KEY " : "  KEY ") + BackquoteMySqlName(name) + " (" + columns + ")");
  }
  if (autoColumn >= 0 && !autoIndexed) {
    // MySQL counts an AUTO_INCREMENT column only through an index that starts with it.
    const std::string& column = table.columns[static_cast<size_t>(autoColumn)].name;
    // The column's own name may already belong to an index and then gets a suffix. This has to run
    // after all Access indexes are named, so that theirs stay unchanged.
    const std::string name = UniqueMySqlName(column, names);
    lines.push_back("  KEY " + BackquoteMySqlName(name) + " (" + BackquoteMySqlName(column) + ")");
    out.fullIndexes.push_back({autoColumn});
    out.notes.push_back("index \"" + name + "\" is added: MySQL needs one on the AUTO_INCREMENT column");
  }

  // Holds PRIMARY as its first entry even when the table has no primary key.
  out.indexNames = names;
  out.createTable = "CREATE TABLE " + BackquoteMySqlName(table.name) + " (\r\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    out.createTable += lines[i];
    out.createTable += i + 1 < lines.size() ? ",\r\n" : "\r\n";
  }
  // The statement ends without a semicolon. Under utf8mb4_bin, texts that differ only in case are
  // different values, also in a unique key.
  out.createTable += ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin";
  return out;
}

}  // namespace tablorn
