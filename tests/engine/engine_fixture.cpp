#include "engine_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdio>

#include "engine/column_types.h"
#include "engine/engine_record_source.h"
#include "engine/functions.h"
#include "engine/result_rows.h"
#include "engine/sqlite_handle.h"
#include "format/date_time.h"
#include "format/format_date_time.h"
#include "format/number_text.h"
#include "mkmdb/column.h"
#include "mkmdb/description.h"
#include "support/field_text.h"
#include "support/write_mdb.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::engine::testing {
namespace {

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

// \N is NULL (returned as "\N"); \t \n \r \\ \# \e as in mkmdb.
std::string Unescape(std::string_view field) {
  if (field == "\\N") return "\\N";
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char e = field[++i];
    out += e == 't' ? "\t" : e == 'n' ? "\n" : e == 'r' ? "\r" : e == 'e' ? "" : std::string(1, e);
  }
  return out;
}

const char* SqlType(access::ColumnKind kind) { return detail::SqliteTypeName(detail::ColumnTypeOf(kind).storage); }

double DateOf(const std::string& text) {
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  if (text.find('-') != std::string::npos) {
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  } else {
    std::sscanf(text.c_str(), "%d:%d:%d", &h, &mi, &s);
  }
  return EncodeDateTime(DateToDayNumber(y, mo, d), ((h * 60LL + mi) * 60 + s) * 1000);
}

void Bind(sqlite3_stmt* stmt, int index, access::ColumnKind kind, const std::string& text) {
  const detail::SqliteType storage = detail::ColumnTypeOf(kind).storage;
  const bool textual = storage == detail::SqliteType::kText;
  if (text == "\\N" || (text.empty() && !textual)) {
    sqlite3_bind_null(stmt, index);
  } else if (textual) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } else if (kind == access::ColumnKind::Boolean) {
    const std::string t = LowerAscii(text);
    sqlite3_bind_int(stmt, index, t == "yes" || t == "true" || t == "on" || t == "1" || t == "-1" ? -1 : 0);
  } else if (kind == access::ColumnKind::DateTime) {
    sqlite3_bind_double(stmt, index, DateOf(text));
  } else if (kind == access::ColumnKind::Currency) {
    // Ten-thousandths, from the decimal text (at most four decimals).
    const size_t point = text.find('.');
    std::string digits = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    fraction.resize(4, '0');
    const bool negative = !digits.empty() && digits[0] == '-';
    const int64_t whole = std::stoll(digits.empty() || digits == "-" ? "0" : digits);
    const int64_t ten = (negative ? -1 : 1) * std::stoll(fraction);
    sqlite3_bind_int64(stmt, index, whole * 10000 + ten);
  } else if (storage == detail::SqliteType::kInteger) {
    sqlite3_bind_int64(stmt, index, std::stoll(text));
  } else {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    sqlite3_bind_double(stmt, index, v);
  }
}

std::string Render(sqlite3_stmt* stmt, int i, const ResultColumn& column, const RegionalSettings& regional) {
  if (sqlite3_column_type(stmt, i) == SQLITE_NULL) return "Null";
  if (column.currency) {
    std::string text;
    AppendCurrencyText(text, sqlite3_column_int64(stmt, i), regional.format.DecimalSeparator);
    return text;
  }
  switch (column.type) {
    case ftBoolean: return sqlite3_column_int64(stmt, i) != 0 ? "True" : "False";
    case ftDate:
    case ftDateTime: {
      std::string text = FormatDateTime("yyyy-mm-dd hh:nn:ss", sqlite3_column_double(stmt, i), regional);
      if (text.size() > 9 && text.compare(text.size() - 9, 9, " 00:00:00") == 0) text.resize(text.size() - 9);
      return text;
    }
    case ftFloat:
    case ftCurrency: return FloatToStr(sqlite3_column_double(stmt, i), regional.format.DecimalSeparator);
    case ftSmallint:
    case ftWord:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: return IntToStr(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
    }
  }
}

}  // namespace

std::string Outcome(const EngineFixture& db, const std::string& sql) {
  try {
    std::string rows;
    for (const std::string& row : db.Run(sql).rows) rows += (rows.empty() ? "" : ";") + row;
    return rows;
  } catch (const Error& e) {
    return std::string("Error: ") + e.what();
  }
}

const char* BackendName(Backend backend) {
  switch (backend) {
    case Backend::kMemory: return "in memory";
    case Backend::kAccessFile: return "Access file";
    case Backend::kAccessFileLookupsOnDisk: return "Access file, lookups on disk";
    case Backend::kAccessFileKeysInMemory: return "Access file, rows on disk, keys in memory";
  }
  return "?";
}

EngineFixture::EngineFixture(std::string_view description, Backend backend, RegionalSettings regional)
    : regional_(std::move(regional)) {
  if (backend == Backend::kMemory && regional_.codePage.mode != TextMode::Utf8) {
    throw Error("fixture: statements in memory are UTF-8");
  }
  if (backend != Backend::kMemory) {
    // 256 bytes: the rows of a test table outgrow it, a map of its keys (16 bytes a row) does not.
    lookupMemory_ = backend == Backend::kAccessFile               ? EngineSettings{}.lookupMemory
                    : backend == Backend::kAccessFileKeysInMemory ? 256
                                                                  : 0;
    dir_ = std::make_unique<test::TempDir>();
    file_ = dir_->File("fixture.mdb");
    test::WriteMdb(std::string(description), file_);
    return;
  }
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw Error("cannot open SQLite");
  RegisterAccessFunctions(db_, regional_);
  std::string name;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  while (start < description.size()) {
    size_t end = description.find('\n', start);
    if (end == std::string_view::npos) end = description.size();
    const std::string_view line = description.substr(start, end - start);
    start = end + 1;
    if (StartsWith(line, "#table ")) {
      if (!name.empty()) AddTable(name, header, rows);
      name = std::string(line.substr(7));
      header.clear();
      rows.clear();
    } else if (!line.empty() && line[0] != '#') {
      if (header.empty()) {
        header = SplitTabs(line);
      } else {
        rows.push_back(SplitTabs(line));
      }
    }
  }
  if (!name.empty()) AddTable(name, header, rows);
}

EngineFixture::~EngineFixture() {
  if (db_ != nullptr) sqlite3_close(db_);
}

void EngineFixture::AddTable(const std::string& name, const std::vector<std::string>& header,
                             const std::vector<std::vector<std::string>>& rows) {
  TableSchema table{name, name, {}};
  std::string create = "CREATE TABLE \"" + name + "\" (";
  std::string insert = "INSERT INTO \"" + name + "\" VALUES (";
  for (size_t k = 0; k < header.size(); ++k) {
    const mkmdb::Column c = mkmdb::ParseColumnSpec(header[k]);
    table.columns.push_back(ColumnSchema{c.name, mkmdb::AccessKind(c.type), static_cast<uint16_t>(c.size * 2)});
    create += (k == 0 ? "\"" : ", \"") + c.name + "\" " + SqlType(table.columns.back().kind);
    insert += k == 0 ? "?" : ", ?";
  }
  if (sqlite3_exec(db_, (create + ")").c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw Error(std::string("fixture: ") + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db_, (insert + ")").c_str(), -1, &stmt, nullptr);
  for (const auto& row : rows) {
    for (size_t k = 0; k < table.columns.size(); ++k) {
      Bind(stmt, static_cast<int>(k + 1), table.columns[k].kind, k < row.size() ? Unescape(row[k]) : "\\N");
    }
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  tables_.push_back(std::move(table));
}

const TableSchema* EngineFixture::FindTable(std::string_view name) const {
  for (const TableSchema& t : tables_) {
    if (SameTextAscii(t.name, name)) return &t;
  }
  return nullptr;
}

// The fields' texts with dates written as yyyy-mm-dd hh:nn:ss (the time
// left out at midnight, as "c" does).
std::string RenderFields(const EngineRecordSource& source, const RegionalSettings& regional) {
  TFormatSettings settings = regional.format;
  settings.ShortDateFormat = "yyyy-mm-dd";
  settings.DateSeparator = "-";
  settings.LongTimeFormat = "hh:nn:ss";
  settings.TimeSeparator = ":";
  const RegionalSettings rendering{settings, regional.codePage};
  std::string row;
  for (int k = 0; k < source.FieldCount(); ++k) {
    const Field& field = source.Fields(k);
    if (k > 0) row += "|";
    row += field.IsNull() ? "Null" : test::TextOf(field, rendering);
  }
  return row;
}

EngineFixture::Result EngineFixture::RunOnFile(std::string_view accessSql,
                                               const std::vector<ParameterValue>& parameters) const {
  EngineRecordSource source(EngineSettings{file_, "", regional_, true, lookupMemory_, parameters});
  source.Open(accessSql);
  Result result;
  for (int k = 0; k < source.FieldCount(); ++k) {
    const Field& f = source.Fields(k);
    result.columns.push_back(ResultColumn{f.FieldName(), f.DataType(), f.Size()});
  }
  for (; !source.Eof(); source.Next()) result.rows.push_back(RenderFields(source, regional_));
  source.Close();
  return result;
}

EngineFixture::Result EngineFixture::Run(std::string_view accessSql,
                                         const std::vector<ParameterValue>& parameters) const {
  if (dir_) return RunOnFile(accessSql, parameters);
  const Translation translation = Translate(accessSql, *this, regional_, parameters);
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(db_, translation.sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
    throw Error(std::string(sqlite3_errmsg(db_)) + " in: " + translation.sql);
  }
  // Finalized also when a value cannot be rendered.
  const detail::SqliteStmt stmt(prepared);
  Result result{translation.columns, {}};
  int rc;
  while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
    std::string row;
    for (size_t k = 0; k < translation.columns.size(); ++k) {
      row += (k == 0 ? "" : "|") + Render(prepared, static_cast<int>(k), translation.columns[k], regional_);
    }
    result.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    // As the record source says it (statement_rows.cpp).
    const std::string message = sqlite3_errmsg(db_);
    throw Error(message == "integer overflow" ? "Overflow" : message);
  }
  return result;
}

std::vector<std::pair<std::string, std::string>> EngineFixture::ValuesOf(const std::string& sql) const {
  return detail::ValuesOfStatement(db_, sql);
}

std::string EngineFixture::Evaluate(std::string_view expression) const {
  try {
    const Result r = Run("SELECT " + std::string(expression) + " FROM One");
    return r.rows.empty() ? "(no row)" : r.rows[0];
  } catch (const Error& e) {
    return std::string("Error: ") + e.what();
  }
}

void ExpectRowsOnBothBackends(std::string_view description, const RowCases& cases) {
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(description, backend);
    for (const auto& [sql, rows] : cases) {
      SCOPED_TRACE(sql);
      std::vector<std::string> got;
      try {
        got = db.Run(sql).rows;
      } catch (const Error& e) {
        got = {std::string("Error: ") + e.what()};
      }
      EXPECT_EQ(got, rows);
    }
  }
}

}  // namespace tablorn::engine::testing
