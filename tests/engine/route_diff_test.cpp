// Both routes over the same Access files: the built-in engine and the ODBC
// route (the mdbtools driver under its second name) read every table of
// tests/data/compat and of mkmdb files, with SELECT * and each column alone
// (of the tables with rows).
// Names, kinds, sizes and every value's text must agree, so both routes
// write the same bytes, apart from the driver's documented defects
// (driver-notes), each one named below and counted in the test's output.
// The engine's bare reads must also give what its SQLite path gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

#include "access/database.h"
#include "access/fixture_db.h"
#include "engine/engine_record_source.h"
#include "format/number_text.h"
#include "odbc/odbc_record_source.h"
#include "support/field_text.h"
#include "support/temp_dir.h"
#include "support/test_data.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

constexpr const char* kOdbcAccessDriver = "MDBTools Access Driver";

struct Value {
  bool null = false;
  std::string text;
};

// What one route gives for one statement.
struct Reading {
  std::string error;  // empty when it succeeded
  std::vector<std::string> names;
  std::vector<TFieldType> kinds;
  std::vector<uint16_t> sizes;
  std::vector<std::vector<Value>> rows;
};

Reading Read(RecordSource& source, const std::string& sql) {
  Reading r;
  try {
    source.Open(sql);
    for (int k = 0; k < source.FieldCount(); ++k) {
      r.names.push_back(source.Fields(k).FieldName());
      r.kinds.push_back(source.Fields(k).DataType());
      r.sizes.push_back(source.Fields(k).Size());
    }
    for (; !source.Eof(); source.Next()) {
      std::vector<Value> row;
      for (int k = 0; k < source.FieldCount(); ++k) {
        const Field& f = source.Fields(k);
        row.push_back({f.IsNull(), test::TextOf(f)});
      }
      r.rows.push_back(std::move(row));
    }
    source.Close();
  } catch (const Error& e) {
    r.error = e.what();
  }
  return r;
}

Reading ReadOdbc(const std::string& path, const std::string& sql) {
  OdbcRecordSource source(OdbcSourceSettings{kOdbcAccessDriver, path, "", "", CodePage{}});
  return Read(source, sql);
}

Reading ReadEngine(const std::string& path, const std::string& sql, bool directRead) {
  EngineRecordSource source(EngineSettings{path, "", RegionalSettings{}, directRead});
  return Read(source, sql);
}

// Each engine text with every character outside the BMP as "??".
std::string WithBmpOnly(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xF8) == 0xF0 && i + 3 < text.size()) {
      out += "??";
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A Jet 3 text byte that its code page leaves undefined: the reader gives
// U+FFFD, the driver "?".
std::string WithQuestionMarks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\xEF\xBF\xBD") == 0) {
      out += '?';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The driver defect that explains a difference, or "" for none.
std::string DriverDefect(const access::Column& column, const Value& odbc, const Value& engine) {
  using access::ColumnKind;
  const bool text = column.kind == ColumnKind::Text || column.kind == ColumnKind::Memo;
  if (text && odbc.null && !engine.null && engine.text.empty()) return "empty text read as NULL";
  if (text && !odbc.null && odbc.text == WithBmpOnly(engine.text)) return "characters outside the BMP as ??";
  if (text && !odbc.null && odbc.text == WithQuestionMarks(engine.text)) {
    return "undefined code page byte: ? from the driver, U+FFFD from the reader";
  }
  if (column.kind == ColumnKind::Memo && engine.text.size() > 16383 && odbc.text.size() <= 16383 &&
      engine.text.compare(0, odbc.text.size(), odbc.text) == 0) {
    return "memo cut at 16383 bytes";
  }
  if (column.kind == ColumnKind::Guid && engine.text == "{" + odbc.text + "}") return "GUID without braces";
  if (column.kind == ColumnKind::Complex) return "complex column as an internal row number";
  if (column.calculated) return "calculated column: the driver reads no stored result";
  if (column.kind == ColumnKind::DateTimeExtended && odbc.text.empty()) return "extended date read as empty";
  if (column.kind == ColumnKind::BigInt && odbc.text.empty()) return "Large Number read as empty";
  if (column.kind == ColumnKind::Currency && !odbc.null && !engine.null &&
      odbc.text == FloatToStr(std::strtod(engine.text.c_str(), nullptr), '.')) {
    return "Currency as a double: rounded to 15 digits";
  }
  return "";
}

// Dates the driver cannot give (before 1899-12-30, after about 4637) fail
// its whole statement with the record source's date check.
bool IsDriverDateFailure(const std::string& error) {
  return error.find("is not a valid date specification") != std::string::npos;
}

// Decimals beyond a double's 15 digits are exact only on the bare read.
bool IsLongDecimal(const access::Column& column, const Value& exact) {
  if (column.kind != access::ColumnKind::Numeric || exact.null) return false;
  int digits = 0;
  for (char c : exact.text) digits += (c >= '0' && c <= '9') ? 1 : 0;
  return digits > 15;
}

// The driver may return the same rows in another order for another
// statement on the same table (seen with a Date/Time Extended column).
bool InAnotherOrder(const std::vector<std::vector<Value>>& a, const std::vector<std::vector<Value>>& b) {
  const auto key = [](const std::vector<std::vector<Value>>& rows) {
    std::vector<std::string> keys;
    for (const auto& row : rows) {
      std::string k;
      for (const Value& v : row) k += (v.null ? "N" : "V" + v.text) + '\0';
      keys.push_back(k);
    }
    return keys;
  };
  std::vector<std::string> ka = key(a), kb = key(b);
  if (ka == kb) return false;
  std::sort(ka.begin(), ka.end());
  std::sort(kb.begin(), kb.end());
  return ka == kb;
}

struct Tally {
  size_t statements = 0, values = 0;
  std::map<std::string, size_t> defects;
};

// The engine's bare read against its SQLite path for the same statement.
void CompareEnginePaths(const std::string& path, const access::TableDef& table, const std::string& sql,
                        const Reading& engine) {
  const Reading sqlite = ReadEngine(path, sql, false);
  ASSERT_EQ(sqlite.error, "");
  EXPECT_EQ(sqlite.kinds, engine.kinds);
  ASSERT_EQ(sqlite.rows.size(), engine.rows.size());
  for (size_t r = 0; r < engine.rows.size(); ++r) {
    for (size_t k = 0; k < table.columns.size(); ++k) {
      if (IsLongDecimal(table.columns[k], engine.rows[r][k])) continue;
      EXPECT_EQ(sqlite.rows[r][k].null, engine.rows[r][k].null) << table.columns[k].name << " row " << r;
      EXPECT_EQ(sqlite.rows[r][k].text, engine.rows[r][k].text) << table.columns[k].name << " row " << r;
    }
  }
}

void CompareRoutes(const std::string& path, const access::TableDef& table, const std::vector<int>& columns,
                   const std::string& sql, Tally& tally) {
  SCOPED_TRACE(sql);
  const Reading engine = ReadEngine(path, sql, true);
  ASSERT_EQ(engine.error, "");
  if (columns.size() == table.columns.size()) CompareEnginePaths(path, table, sql, engine);
  const Reading odbc = ReadOdbc(path, sql);
  ++tally.statements;
  if (IsDriverDateFailure(odbc.error)) {
    ++tally.defects["date out of the driver's range: the statement fails"];
    return;
  }
  ASSERT_EQ(odbc.error, "");
  EXPECT_EQ(engine.names, odbc.names);
  ASSERT_EQ(engine.rows.size(), odbc.rows.size());
  if (InAnotherOrder(engine.rows, odbc.rows)) {
    ++tally.defects["rows of a one-column statement in another order than SELECT * gives them"];
    return;
  }
  for (size_t k = 0; k < columns.size(); ++k) {
    const access::Column& column = table.columns[static_cast<size_t>(columns[k])];
    // The driver has no Large Number kind, and describes calculated
    // columns by what it cannot read.
    const bool kindDefect = column.kind == access::ColumnKind::BigInt || column.calculated;
    if (!kindDefect) {
      EXPECT_EQ(engine.kinds[k], odbc.kinds[k]) << column.name;
      EXPECT_EQ(engine.sizes[k], odbc.sizes[k]) << column.name;
    }
    for (size_t r = 0; r < engine.rows.size(); ++r) {
      const Value& e = engine.rows[r][k];
      const Value& o = odbc.rows[r][k];
      ++tally.values;
      if (e.null == o.null && e.text == o.text) continue;
      const std::string defect = DriverDefect(column, o, e);
      if (!defect.empty()) {
        ++tally.defects[defect];
        continue;
      }
      ADD_FAILURE() << column.name << " row " << r << ": engine " << (e.null ? "NULL" : "\"" + e.text + "\"")
                    << ", ODBC route " << (o.null ? "NULL" : "\"" + o.text + "\"");
    }
  }
}

// SELECT * and every column alone, for every user table of the file.
void CompareFile(const std::string& path) {
  const access::Database db(path);
  Tally tally;
  for (const std::string& name : db.TableNames()) {
    const access::TableDef table = db.Table(name);
    std::vector<int> all;
    for (size_t k = 0; k < table.columns.size(); ++k) all.push_back(static_cast<int>(k));
    CompareRoutes(path, table, all, "SELECT * FROM [" + name + "]", tally);
    if (table.rowCountHint == 0) continue;  // nothing more to see column by column
    for (int k : all) {
      const std::string sql = "SELECT [" + table.columns[static_cast<size_t>(k)].name + "] FROM [" + name + "]";
      CompareRoutes(path, table, {k}, sql, tally);
    }
  }
  std::cout << path.substr(path.rfind('/') + 1) << ": " << tally.statements << " statements, " << tally.values
            << " values";
  for (const auto& [defect, count] : tally.defects) std::cout << "; " << defect << " x" << count;
  std::cout << "\n";
}

class RouteDiff : public ::testing::Test {
 protected:
  test::TempDir dir_;
};

TEST_F(RouteDiff, EveryTableOfTheAccessMadeFiles) {
  const std::vector<std::string> files = test::CompatFiles();
  ASSERT_FALSE(files.empty()) << "no Access files in " TABLORN_TEST_DATA_DIR "/compat";
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    CompareFile(test::CopyCompatFile(file, dir_.Path()));
  }
}

// Every type mkmdb writes, with the values the driver gets wrong beside
// ones it gets right.
TEST_F(RouteDiff, EveryTypeOfAnMkmdbFile) {
  const std::string longMemo(20000, 'm');
  const std::string path = dir_.File("types.mdb");
  test::WriteMdb(
      "#table Typen\n"
      "T:Text(20)\tM:Memo\tB:Byte\tI:Integer\tL:Long\tS:Single\tD:Double\tC:Currency\tN:Decimal(18,3)\t"
      "Z:DateTime\tY:YesNo\tO:OLE\tG:GUID\n"
      "M\xC3\xBCller\tline\\nbreak\t255\t-32768\t-2147483648\t0.05\t1.5\t-12.3456\t-1.500\t2024-02-29 13:45:10\tyes\t"
      "00FF\t{12345678-9abc-def0-1234-56789abcdef0}\n"
      "\\e\t" +
          longMemo +
          "\t0\t32767\t2147483647\t1e30\t-2.5e-7\t922337203685477.5807\t123456789012345.678\t"
          "1899-12-30 06:00:00\tno\t\\e\t\\N\n"
          "\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\tno\t\\N\t\\N\n"
          "\xF0\x9F\x98\x80 x\t\xF0\x9F\x98\x80\t1\t1\t1\t1\t1\t1\t1\t2000-01-01\tyes\t01\t\\N\n"
          "#table Alt\nId:Long\tWann:DateTime\n1\t1899-12-29 12:00:00\n",
      path);
  CompareFile(path);
  const std::string big = dir_.File("big.mdb");
  test::WriteMdb("#table Gross\nId:Long\tK:BigInt\n1\t-9223372036854775808\n2\t\\N\n", big);
  CompareFile(big);
}

}  // namespace
}  // namespace tablorn::engine::testing
