// Reads every table of the Access files made by Access itself through the
// real Access driver and compares each value's text with what mdb-json reads
// from the same file. Only the driver's documented limits may differ.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "export_fixture.h"
#include "format/date_time.h"
#include "format/format_date_time.h"
#include "format/format_settings.h"
#include "format/number_text.h"
#include "support/field_text.h"
#include "support/test_data.h"
#include "ulib/codepage.h"

namespace tablorn::testing {
namespace {

constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb, *.accdb)";
// The driver keeps at most this many bytes of a memo.
constexpr size_t kMemoCap = 16383;

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string Quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// One value of mdb-json's output: a string, the bytes of a {"$binary":
// base64} object, or the text of a bare number.
struct JsonValue {
  bool isString = false;
  bool isBinary = false;
  std::string text;
};

std::string DecodeBase64(std::string_view text) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t v = digits.find(c);
    if (v == std::string::npos) continue;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}
using JsonRow = std::map<std::string, JsonValue>;

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Parses one flat JSON object as mdb-json writes it; NULL columns are absent.
JsonRow ParseJsonRow(const std::string& line) {
  JsonRow row;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  auto parseString = [&] {
    std::string out;
    ++i;  // opening quote
    while (i < line.size() && line[i] != '"') {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char e = line[++i];
        switch (e) {
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'u': {
            uint32_t cp = 0;
            std::from_chars(line.data() + i + 1, line.data() + i + 5, cp, 16);
            AppendUtf8(out, cp);
            i += 4;
            break;
          }
          default: out += e; break;
        }
        ++i;
      } else {
        out += line[i++];
      }
    }
    ++i;  // closing quote
    return out;
  };
  skipBlanks();
  if (i < line.size() && line[i] == '{') ++i;
  while (i < line.size()) {
    skipBlanks();
    if (line[i] == '}') break;
    if (line[i] == ',') {
      ++i;
      continue;
    }
    const std::string key = parseString();
    skipBlanks();
    ++i;  // ':'
    skipBlanks();
    JsonValue value;
    if (line[i] == '"') {
      value.isString = true;
      value.text = parseString();
    } else if (line[i] == '{') {
      ++i;
      skipBlanks();
      parseString();  // "$binary"
      skipBlanks();
      ++i;  // ':'
      skipBlanks();
      value.isString = value.isBinary = true;
      value.text = DecodeBase64(parseString());
      skipBlanks();
      ++i;  // '}'
    } else {
      while (i < line.size() && line[i] != ',' && line[i] != '}') value.text += line[i++];
    }
    row[key] = value;
  }
  return row;
}

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Our text of mdb-json's date "YYYY-MM-DD HH:MM:SS" for a field of `kind`,
// under the default settings (m/d/yy h:nn:ss): the year in two digits from
// 1930 to 2029 and in four outside, the time left out at midnight.
std::string DateText(const std::string& json, TFieldType kind) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(json.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3) return "?" + json;
  char text[64];
  const bool window = y >= 1930 && y <= 2029;
  int n = std::snprintf(text, sizeof text, window ? "%d/%d/%02d" : "%d/%d/%04d", mo, d, window ? y % 100 : y);
  if (kind != ftDate && (h != 0 || mi != 0 || s != 0)) {
    n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " %d:%02d:%02d", h, mi, s);
  }
  return std::string(text, static_cast<size_t>(n));
}

// What our field's text must be for mdb-json's value, or why it may differ.
struct Expectation {
  std::string text;
  bool null = false;
};

// mdb-json prints a Single's shortest text; we show the single's exact value
// as a double.
Expectation Expected(const std::optional<JsonValue>& json, const Field& field, bool single) {
  if (!json) return {"", true};
  const TFieldType kind = field.DataType();
  if (kind == ftDate || kind == ftDateTime) return {DateText(json->text, kind)};
  if (kind == ftBoolean) return {json->text == "0" ? "False" : "True"};
  if (!json->isString && (kind == ftFloat || kind == ftCurrency)) {
    const std::optional<double> number = Number(json->text);
    if (!number) return {"?" + json->text};
    return {FloatToStr(single ? static_cast<double>(static_cast<float>(*number)) : *number, '.')};
  }
  return {json->text};
}

std::string HexDigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// True when the difference is one of the driver's documented limits.
bool IsDriverLimit(const std::optional<JsonValue>& json, const Expectation& expected, const Field& field,
                   std::string& why) {
  const bool isNull = field.IsNull();
  const std::string ours = test::TextOf(field);
  if (json && json->isString && json->text.empty() && isNull) {
    why = "empty text is read as NULL";
    return true;
  }
  if (!json && !isNull && ours.empty()) {
    why = "unsupported value (calculated, extended date) read as empty";
    return true;
  }
  // Replication IDs: the driver writes 8-4-4-4-12 without braces, mdb-json
  // its own bytes; the 32 hex digits must agree.
  if (json && json->isBinary && json->text.size() == 37 && json->text.front() == '{' && ours.size() == 36 &&
      HexDigitsOnly(ours) == HexDigitsOnly(json->text) && HexDigitsOnly(ours).size() == 32) {
    why = "GUID text form";
    return true;
  }
  if (!isNull && expected.text.size() > kMemoCap && ours == expected.text.substr(0, kMemoCap)) {
    why = "memo text is capped at 16383 bytes";
    return true;
  }
  return false;
}

struct TableResult {
  size_t rows = 0;
  size_t values = 0;
  std::map<std::string, size_t> limits;
  std::vector<std::string> mismatches;
};

// Names of the columns of a table (of type `type` when given), from mdb-schema.
std::vector<std::string> SchemaColumns(const std::string& schema, const std::string& table, const std::string& type) {
  std::vector<std::string> names;
  const size_t start = schema.find("CREATE TABLE [" + table + "]");
  if (start == std::string::npos) return names;
  const size_t end = schema.find(");", start);
  for (const std::string& line : Lines(schema.substr(start, end - start))) {
    const size_t open = line.find('[');
    const size_t close = line.find(']', open);
    if (open == std::string::npos || close == std::string::npos) continue;
    if (line.find("CREATE TABLE") != std::string::npos) continue;
    if (type.empty() || line.find("\t" + type, close) != std::string::npos) {
      names.push_back(line.substr(open + 1, close - open - 1));
    }
  }
  return names;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text.substr(0, 80)) {
    if (c < 32) {
      out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Schema(const std::string& mdb) { return RunCommand("mdb-schema " + Quote(mdb) + " 2>/dev/null"); }

// Compares `columns` ("*" or one "[name]") of a table.
TableResult CompareTable(const std::string& mdb, const std::string& table, const std::string& columns = "*") {
  TableResult result;
  const std::vector<std::string> singles = SchemaColumns(Schema(mdb), table, "Single");
  const std::vector<std::string> lines = Lines(RunCommand("LC_ALL=C mdb-json -D '%Y-%m-%d' -T '%Y-%m-%d %H:%M:%S' " +
                                                          Quote(mdb) + " " + Quote(table) + " 2>/dev/null"));
  Export db(kAccessDriver, mdb);
  db.Open("SELECT " + columns + " FROM [" + table + "]");
  RecordSource& q = *db.query;
  size_t row = 0;
  for (; !q.Eof(); q.Next(), ++row) {
    if (row >= lines.size()) {
      result.mismatches.push_back("extra row " + std::to_string(row));
      break;
    }
    const JsonRow json = ParseJsonRow(lines[row]);
    for (int k = 0; k < q.FieldCount(); ++k) {
      const Field& field = q.Fields(k);
      const auto found = json.find(field.FieldName());
      const std::optional<JsonValue> value =
          found == json.end() ? std::nullopt : std::optional<JsonValue>(found->second);
      const bool single = std::find(singles.begin(), singles.end(), field.FieldName()) != singles.end();
      const Expectation expected = Expected(value, field, single);
      ++result.values;
      if (field.IsNull() == expected.null && test::TextOf(field) == expected.text) continue;
      std::string why;
      if (IsDriverLimit(value, expected, field, why)) {
        ++result.limits[why];
        continue;
      }
      result.mismatches.push_back("row " + std::to_string(row) + " " + field.FieldName() + " (" +
                                  std::string(FieldTypeName(field.DataType())) + "): ours " +
                                  (field.IsNull() ? std::string("NULL") : "\"" + Escaped(test::TextOf(field)) + "\"") +
                                  ", expected " + (expected.null ? "NULL" : "\"" + Escaped(expected.text) + "\""));
    }
  }
  if (row < lines.size()) result.mismatches.push_back("missing rows from " + std::to_string(row));
  result.rows = row;
  db.query->Close();
  db.Disconnect();
  return result;
}

class Compat : public ::testing::TestWithParam<std::string> {};

// The driver gives dates before 1899-12-30 as day 0 of 1900 (so does
// mdb-json); the export then fails with the invalid-date message.
constexpr const char* kOldDateFailure = "1900-1-0 is not a valid date specification";

bool HasOldDate(const std::string& mdb, const std::string& table, const std::string& column) {
  return RunCommand("mdb-json -T '%Y-%m-%d %H:%M:%S' " + Quote(mdb) + " " + Quote(table) + " 2>/dev/null")
             .find("\"" + column + "\":\"1900-01-00 ") != std::string::npos;
}

void Report(const std::string& what, const TableResult& result) {
  std::string limits;
  for (const auto& [why, count] : result.limits) limits += " " + why + " x" + std::to_string(count);
  std::cout << what << ": " << result.rows << " rows, " << result.values << " values"
            << (limits.empty() ? "" : ", driver limits:" + limits) << "\n";
  std::string report;
  for (size_t i = 0; i < result.mismatches.size() && i < 20; ++i) report += result.mismatches[i] + "\n";
  EXPECT_TRUE(result.mismatches.empty()) << result.mismatches.size() << " differences\n" << report;
}

TEST_P(Compat, EveryTableReadsLikeMdbJson) {
  TempDir dir;
  const std::string mdb = test::CopyCompatFile(GetParam(), dir.Path());
  const std::vector<std::string> tables = Lines(RunCommand("mdb-tables -1 " + Quote(mdb)));
  ASSERT_FALSE(tables.empty());
  for (const std::string& table : tables) {
    SCOPED_TRACE(table);
    TableResult result;
    const std::string error = ErrorOf([&] { result = CompareTable(mdb, table); });
    if (error != kOldDateFailure) {
      ASSERT_EQ(error, "no error");
      Report(GetParam() + " " + table, result);
      continue;
    }
    // Column by column: only columns that hold such dates may fail.
    for (const std::string& column : SchemaColumns(Schema(mdb), table, "")) {
      SCOPED_TRACE(column);
      const std::string columnError = ErrorOf([&] { result = CompareTable(mdb, table, "[" + column + "]"); });
      if (columnError == kOldDateFailure && HasOldDate(mdb, table, column)) {
        std::cout << GetParam() << " " << table << "." << column
                  << ": dates before 1899-12-30, export fails (driver limit)\n";
        continue;
      }
      ASSERT_EQ(columnError, "no error");
      Report(GetParam() + " " + table + "." + column, result);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AccessFiles, Compat, ::testing::ValuesIn(test::CompatFiles()), test::CompatTestName);

TEST(CompatFiles, Present) {
  EXPECT_FALSE(test::CompatFiles().empty()) << "no Access files in " TABLORN_TEST_DATA_DIR "/compat";
  // The oracle the comparison needs.
  EXPECT_EQ(std::system("mdb-json --version >/dev/null 2>&1"), 0) << "mdb-json (package mdbtools) is missing";
}

}  // namespace
}  // namespace tablorn::testing

namespace tablorn::testing {
namespace {

// Failures as the real driver reports them: most carry no diagnostic record.
TEST(CompatFailures, MissingFileAndUnparsableStatement) {
  TempDir dir;
  const std::string missing = dir.File("missing.mdb");
  EXPECT_EQ(
      ErrorOf([&] { Export(kAccessDriver, missing).Open("SELECT * FROM Table1"); }),
      "Could not connect with connection string \"DBQ=" + missing +
          ";DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};\". ODBC error details: LastReturnCode: SQL_ERROR;");

  const std::string mdb = test::CopyCompatFile("testV2003.mdb", dir.Path());
  Export db(kAccessDriver, mdb);
  EXPECT_EQ(ErrorOf([&] { db.Open("SELECT FROM WHERE"); }),
            "Could not execute statement. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: ; "
            "NativeError: 1; Message: Couldn't parse SQL\n;");
}

// The driver's dialect has no trailing ";"; one is dropped before prepare.
TEST(CompatFailures, TrailingSemicolonIsAccepted) {
  TempDir dir;
  const std::string mdb = test::CopyCompatFile("testV2003.mdb", dir.Path());
  Export db(kAccessDriver, mdb);
  db.Open("SELECT A, E FROM Table1;\r\n");
  EXPECT_EQ(ReadRows(*db.query), (std::vector<std::vector<std::string>>{{"abcdefg", "333333333"}, {"a", "0"}}));
  db.query->Close();
  db.Disconnect();
}

}  // namespace
}  // namespace tablorn::testing
