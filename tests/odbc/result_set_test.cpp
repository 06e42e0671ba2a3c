/*
 * Checks how a query's result becomes fields: the type, size and name given to each column, the
 * walk over the rows, and the reading of values that are long, NULL, invalid or delivered in an
 * unusual form. The tests open scripts through ScriptExport; Describe collects the column data and
 * ReadRows the texts. Open already describes the columns and reads the first row, so column errors
 * and bad first rows surface there, and Next reads each later row. DateAndTimeValues alone calls
 * the conversion functions directly, without a query.
 */
#include <clocale>
#include <cmath>

#include "export_fixture.h"
#include "format/number_text.h"
#include "odbc/date_value.h"
#include "support/field_text.h"

namespace tablorn::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Described {
  std::string name;
  TFieldType type;
  uint16_t size;
};

std::vector<Described> Describe(RecordSource& query) {
  std::vector<Described> out;
  for (int k = 0; k < query.FieldCount(); ++k) {
    const Field& f = query.Fields(k);
    EXPECT_EQ(f.FieldNo(), k + 1);
    out.push_back({f.FieldName(), f.DataType(), f.Size()});
  }
  return out;
}

// EXPECT_EQ on vectors of Described compares their elements with this operator, so a member left
// out here would go unchecked.
bool operator==(const Described& a, const Described& b) {
  return a.name == b.name && a.type == b.type && a.size == b.size;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// they would show the raw bytes of the struct.
void PrintTo(const Described& d, std::ostream* os) {
  *os << d.name << ":" << FieldTypeName(d.type) << "(" << d.size << ")";
}

// Sizes are 16 bits wide: 70000 wraps to 4464 (70000 - 65536), while 40000 is capped at 32767.
// Wide columns count bytes, so 5 characters give 10, and 40000 give 80000, which wraps to 14464. A
// GUID has size 38, the length of its text with braces, although the driver says 36.
TEST(ResultSet, KindAndSizeOfEverySqlType) {
  ScriptExport run(
      "column c1 type=CHAR size=10\n"
      "column c2 type=VARCHAR size=40000\n"
      "column c3 type=VARCHAR size=70000\n"
      "column c4 type=LONGVARCHAR size=99\n"
      "column c5 type=WCHAR size=5\n"
      "column c6 type=WVARCHAR size=40000\n"
      "column c7 type=WLONGVARCHAR\n"
      "column c8 type=XML\n"
      "column c9 type=NUMERIC size=10\n"
      "column c10 type=DECIMAL money\n"
      "column c11 type=FLOAT\n"
      "column c12 type=REAL\n"
      "column c13 type=DOUBLE money\n"
      "column c14 type=INTEGER\n"
      "column c15 type=BIGINT autounique\n"
      "column c16 type=INTEGER autounique\n"
      "column c17 type=SMALLINT\n"
      "column c18 type=TINYINT unsigned\n"
      "column c19 type=BIT\n"
      "column c20 type=BINARY size=4\n"
      "column c21 type=VARBINARY size=300\n"
      "column c22 type=LONGVARBINARY\n"
      "column c23 type=DATE\n"
      "column c24 type=TIME\n"
      "column c25 type=TIME2\n"
      "column c26 type=TIMESTAMP\n"
      "column c27 type=GUID size=36\n"
      "column c28 type=VARIANT\n");
  run.db.Open("SELECT * FROM t");
  // The BIGINT reports the auto-unique attribute first, so the INTEGER after
  // it stays ftInteger.
  EXPECT_EQ(
      Describe(*run.db.query),
      (std::vector<Described>{
          {"c1", ftFixedChar, 10},     {"c2", ftString, 32767},     {"c3", ftString, 4464}, {"c4", ftMemo, 0},
          {"c5", ftFixedWideChar, 10}, {"c6", ftWideString, 14464}, {"c7", ftWideMemo, 0},  {"c8", ftWideMemo, 0},
          {"c9", ftFloat, 0},          {"c10", ftCurrency, 0},      {"c11", ftFloat, 0},    {"c12", ftFloat, 0},
          {"c13", ftCurrency, 0},      {"c14", ftInteger, 0},       {"c15", ftLargeint, 0}, {"c16", ftInteger, 0},
          {"c17", ftSmallint, 0},      {"c18", ftWord, 0},          {"c19", ftBoolean, 0},  {"c20", ftBytes, 4},
          {"c21", ftVarBytes, 300},    {"c22", ftBlob, 0},          {"c23", ftDate, 0},     {"c24", ftTime, 0},
          {"c25", ftTime, 0},          {"c26", ftDateTime, 0},      {"c27", ftGuid, 38},    {"c28", ftVariant, 0}}));
  EXPECT_TRUE(run.db.query->Eof());
}

TEST(ResultSet, OnlyTheFirstAutoUniqueIntegerBecomesAutoInc) {
  ScriptExport run("column a type=INTEGER autounique\ncolumn b type=INTEGER autounique\n");
  run.db.Open("SELECT * FROM t");
  EXPECT_EQ(Describe(*run.db.query), (std::vector<Described>{{"a", ftAutoInc, 0}, {"b", ftInteger, 0}}));
}

// An attribute that cannot be read must not stop the export; the column falls back to the plain
// type. The value -3 shows that c is then read as signed.
TEST(ResultSet, FailingOptionalAttributesCountAsNotSet) {
  ScriptExport run(
      "column a type=INTEGER autounique fail=autounique,updatable\n"
      "column b type=DECIMAL money fail=money\n"
      "column c type=SMALLINT unsigned fail=unsigned\n"
      "row 1 2.5 -3\n");
  run.db.Open("SELECT * FROM t");
  EXPECT_EQ(Describe(*run.db.query),
            (std::vector<Described>{{"a", ftInteger, 0}, {"b", ftFloat, 0}, {"c", ftSmallint, 0}}));
  EXPECT_EQ(ReadRows(*run.db.query), (Rows{{"1", "2.5", "-3"}}));
}

// Names are compared without regard to case, and a clash gets the first free suffix from _1 up
// while keeping its own spelling. The third column, id, finds ID and ID_1 taken and becomes id_2;
// the last one skips a_1 because the real column A_1 holds it.
TEST(ResultSet, FieldNamesAreMadeUnique) {
  ScriptExport run(
      "column ID type=INTEGER\ncolumn ID type=INTEGER\ncolumn id type=INTEGER\n"
      "column A type=INTEGER\ncolumn A_1 type=INTEGER\ncolumn a type=INTEGER\n");
  run.db.Open("SELECT * FROM t");
  std::vector<std::string> names;
  for (int k = 0; k < run.db.query->FieldCount(); ++k) names.push_back(run.db.query->Fields(k).FieldName());
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "ID_1", "id_2", "A", "A_1", "a_2"}));
}

TEST(ResultSet, FieldNamesCompareAsTheLocaleFoldsLetters) {
  // The name is copied because a later setlocale call may overwrite the string it returned. The
  // locale holds for the whole process, so it is put back for the tests that follow.
  const std::string previous = setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(setlocale(LC_CTYPE, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 is not generated";
  ScriptExport run("column \"\xC3\x84rger\" type=INTEGER\ncolumn \"\xC3\xA4rger\" type=INTEGER\n");
  run.db.Open("SELECT * FROM t");
  setlocale(LC_CTYPE, previous.c_str());
  EXPECT_EQ(run.db.query->Fields(1).FieldName(), "\xC3\xA4rger_1");
}

TEST(ResultSet, LongNamesAreReadAgainInFull) {
  // The first read has room for 41 bytes including the terminator, so both names need a second.
  // For 60 bytes that one asks for 61. The other name is 45 bytes long, as "Ä" takes two in UTF-8,
  // and must arrive whole although the driver does not tell its length.
  const std::string name60(60, 'n');
  const std::string name45 = "Ä" + std::string(43, 'x');
  // The second driver leaves the length of SQL_DESC_NAME unset.
  ScriptExport run("trace\ncolumn " + name60 + " type=INTEGER\ncolumn " + name45 + " type=INTEGER quirk=nolen\n");
  run.db.Open("SELECT * FROM t");
  EXPECT_EQ(run.db.query->Fields(0).FieldName(), name60);
  EXPECT_EQ(run.db.query->Fields(1).FieldName(), name45);
  EXPECT_NE(run.Trace().find("SQLColAttribute col=1 attr=1011 max=61\n"), std::string::npos) << run.Trace();

  // If the second read fails, the export stops rather than going on with a cut name.
  ScriptExport failing("column " + name60 + " type=INTEGER\nfail SQLColAttribute attr=1011 rc=-1\n");
  EXPECT_EQ(ErrorOf([&] { failing.db.Open("SELECT * FROM t"); }),
            "Could not get column name for column 1. ODBC error details: LastReturnCode: SQL_ERROR;");
}

TEST(ResultSet, UnknownColumnTypeFailsWithItsTypeName) {
  ScriptExport run("column Shape type=-999 typename=\"GEOMETRY\"\n");
  EXPECT_EQ(ErrorOf([&] { run.db.Open("SELECT * FROM t"); }),
            "Column Shape has an unknown or unsupported column type. Datasource dependent type name: GEOMETRY. ODBC "
            "SQL data type code: -999.");
  const std::string longType(100, 'T');
  ScriptExport longName("column Shape type=-998 typename=" + longType + "\n");
  EXPECT_EQ(ErrorOf([&] { longName.db.Open("SELECT * FROM t"); }),
            "Column Shape has an unknown or unsupported column type. Datasource dependent type name: " + longType +
                ". ODBC SQL data type code: -998.");
  // When even the type name cannot be read, that failure replaces the message about the unknown
  // type.
  ScriptExport failing("column Shape type=-999\nfail SQLColAttribute attr=14 rc=-1\ndiag HY091 0 \"no name\"\n");
  EXPECT_EQ(ErrorOf([&] { failing.db.Open("SELECT * FROM t"); }),
            "Could not get datasource dependent type name for column Shape. ODBC error details: LastReturnCode: "
            "SQL_ERROR; Record 1: SqlState: HY091; NativeError: 0; Message: no name;");
}

TEST(ResultSet, WalkingTheRows) {
  ScriptExport empty("column ID type=INTEGER\ncolumn Name type=VARCHAR size=5\n");
  empty.db.Open("SELECT * FROM t");
  EXPECT_EQ(empty.db.query->FieldCount(), 2);
  EXPECT_EQ(empty.db.query->Fields(1).FieldName(), "Name");
  EXPECT_TRUE(empty.db.query->Eof());

  ScriptExport run("column ID type=INTEGER\nrow 1\nrow 2\n");
  run.db.Open("SELECT * FROM t");
  RecordSource& q = *run.db.query;
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(test::TextOf(q.Fields(0)), "1");
  q.Next();
  EXPECT_FALSE(q.Eof());
  q.Next();
  // At the end the last row stays current; Next does nothing more.
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(test::TextOf(q.Fields(0)), "2");
  q.Next();
  EXPECT_TRUE(q.Eof());
  q.Close();
  EXPECT_EQ(q.FieldCount(), 0);
}

// OpenAndWalk never asks for a text, so these checks happen as a row is read. The first script
// fails on row 2, from Next. An hour of 24 is refused in a TIMESTAMP, though a plain TIME takes it
// as one whole day. Messages carry no leading zeros, and half a second is shown as 500
// milliseconds.
TEST(ResultSet, InvalidDatesAndTimesFailTheExport) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"column d type=DATE\nrow 2015-12-24\nrow 2015-02-30\n", "2015-2-30 is not a valid date specification"},
      {"column d type=TIMESTAMP\nrow \"1900-01-00 00:00:00\"\n", "1900-1-0 is not a valid date specification"},
      {"column d type=TIMESTAMP\nrow \"10000-01-01 00:00:00\"\n", "10000-1-1 is not a valid date specification"},
      {"column d type=TIMESTAMP\nrow \"2015-12-24 24:00:00\"\n", "24:0:0.0 is not a valid time specification"},
      {"column d type=TIMESTAMP\nrow \"2015-12-24 10:60:59.5\"\n", "10:60:59.500 is not a valid time specification"},
  };
  for (const auto& c : cases) {
    ScriptExport run(c.script);
    EXPECT_EQ(ErrorOf([&] { OpenAndWalk(run.db, "SELECT * FROM t"); }), c.message) << c.script;
  }
}

TEST(ResultSet, DateAndTimeValues) {
  // Values are days since 1899-12-30 with the time as a fraction. The 999999999 nanoseconds are
  // cut to 999 milliseconds; rounding would move the time into the next second.
  SQL_TIMESTAMP_STRUCT ts{2015, 12, 24, 0, 0, 0, 999999999};
  EXPECT_DOUBLE_EQ(TimestampValue(ts), 42362 + 999.0 / 86400000);
  ts = {1899, 12, 29, 12, 0, 0, 0};
  // Before day 0 the time counts away from zero: noon on day -1 is -1 - 0.5, not -0.5.
  EXPECT_DOUBLE_EQ(TimestampValue(ts), -1.5);
  EXPECT_DOUBLE_EQ(TimeValue(SQL_TIME_STRUCT{24, 0, 0}), 1.0);
  EXPECT_DOUBLE_EQ(DateValue(SQL_DATE_STRUCT{2000, 2, 29}), 36585);
}

TEST(ResultSet, ReadingFailures) {
  // With skip=1 one SQLGetData passes and the next fails, so the value must need two reads:
  // "abcdef" exceeds size 3, and 3000 characters exceed the first buffer of a long value. A
  // SMALLINT is tried with ctype -15 and then with -17, so the diagnostics of the first attempt
  // have to be kept while the second runs.
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"column Name type=VARCHAR size=3\nrow \"abcdef\"\nfail SQLGetData skip=1 rc=-1\ndiag 08S01 9 \"gone\"\n",
       "Could not get field data for field \"Name\" (index 1). ODBC error details: LastReturnCode: SQL_ERROR; "
       "Record 1: SqlState: 08S01; NativeError: 9; Message: gone;"},
      {"column Notes type=LONGVARCHAR\nrow \"" + std::string(3000, 'm') + "\"\nfail SQLGetData skip=1 rc=-1\n",
       "Could not load (partial) blob data for field \"Notes\" (index 1). ODBC error details: LastReturnCode: "
       "SQL_ERROR;"},
      // A SMALLINT that fails both ways reports the first failure.
      {"column n type=SMALLINT\nrow 5\nfail SQLGetData ctype=-15 rc=-1\ndiag 22003 1 \"first\"\n"
       "fail SQLGetData ctype=-17 rc=-1\ndiag HY000 2 \"second\"\n",
       "Could not get field data for field \"n\" (index 1). ODBC error details: LastReturnCode: SQL_ERROR; Record 1: "
       "SqlState: 22003; NativeError: 1; Message: first;"},
      // ... also when only the second failure has a diagnostic record.
      {"column n type=SMALLINT\nrow 5\nfail SQLGetData ctype=-15 rc=-1\n"
       "fail SQLGetData ctype=-17 rc=-2\ndiag HY000 2 \"second\"\n",
       "Could not get field data for field \"n\" (index 1). ODBC error details: LastReturnCode: SQL_ERROR;"},
      {"column c type=DECIMAL\nrow \"twelve\"\n", "Could not read \"twelve\" as a number for field \"c\" (index 1)."},
  };
  for (const auto& c : cases) {
    ScriptExport run(c.script);
    EXPECT_EQ(ErrorOf([&] { run.db.Open("SELECT * FROM t"); }), c.message) << c.script;
  }
}

// Values that do not fit their first buffer are read on until complete.
TEST(ResultSet, NoValueIsCut) {
  const std::string memo(5000, 'm');
  const std::string blob = std::string(1500, '\0') + "end";
  // Column n is marked !notal, so the driver gives no total length and reading goes on until the
  // value ends. Column m declares size 0 and must still deliver its text.
  ScriptExport run(
      "trace\n"
      "column s type=VARCHAR size=3\n"
      "column n type=VARCHAR size=3\n"
      "column u type=VARCHAR size=2\n"
      "column w type=WVARCHAR size=2\n"
      "column b type=VARBINARY size=2\n"
      "column m type=VARCHAR size=0\n"
      "column l type=LONGVARCHAR\n"
      "column o type=LONGVARBINARY\n"
      "row \"abcdefghij\" \"0123456789\"!notal \"\xE2\x82\xACuro\" \"Gr\xC3\xBC\xC3\x9F"
      "e\" x\"01020304\" \"memo\" \"" +
      memo + "\" x\"" + std::string(3000, '0') + "656e64\"\n");
  run.db.Open("SELECT * FROM t");
  const Rows rows = ReadRows(*run.db.query);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "abcdefghij");
  EXPECT_EQ(rows[0][1], "0123456789");
  EXPECT_EQ(rows[0][2], "\xE2\x82\xACuro");  // first cut inside the euro sign
  EXPECT_EQ(rows[0][3],
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  EXPECT_EQ(rows[0][4], std::string("\x01\x02\x03\x04"));
  EXPECT_EQ(rows[0][5], "memo");
  EXPECT_EQ(rows[0][6], memo);
  EXPECT_EQ(rows[0][7], blob);
  // Long values start with a real buffer: never a zero-length call.
  const std::string trace = run.Trace();
  EXPECT_EQ(trace.find("len=0\n"), std::string::npos) << trace;
  // The first buffer of 1024 holds 1023 characters and a terminator; the remaining 3977 and a
  // terminator make the second 3978.
  EXPECT_NE(trace.find("SQLGetData col=7 ctype=1 len=1024\nSQLGetData col=7 ctype=1 len=3978\n"), std::string::npos)
      << trace;
}

TEST(ResultSet, LongBinaryOfUnknownLengthIsReadInChunks) {
  ScriptExport run("column o type=LONGVARBINARY\nrow x\"" + std::string(2 * 3000, 'a') + "\"!notal\n");
  run.db.Open("SELECT * FROM t");
  // Two hex digits make one byte, so 6000 letters give 3000 bytes of 0xAA. Without a total, the
  // rest cannot be fetched with one exactly sized buffer as in NoValueIsCut.
  EXPECT_EQ(test::TextOf(run.db.query->Fields(0)), std::string(3000, '\xaa'));
}

TEST(ResultSet, NullAndEmptyLongValues) {
  ScriptExport run("column l type=LONGVARCHAR\ncolumn o type=LONGVARBINARY\nrow NULL NULL\nrow \"\" x\"\"\n");
  run.db.Open("SELECT * FROM t");
  RecordSource& q = *run.db.query;
  EXPECT_TRUE(q.Fields(0).IsNull());
  EXPECT_TRUE(q.Fields(1).IsNull());
  // The NULL row comes first, so moving on must clear the NULL mark: an empty value is not NULL.
  q.Next();
  EXPECT_FALSE(q.Fields(0).IsNull());
  EXPECT_FALSE(q.Fields(1).IsNull());
  EXPECT_EQ(test::TextOf(q.Fields(0)), "");
}

TEST(ResultSet, NoDataOnTheFirstReadIsAnEmptyValue) {
  ScriptExport run(
      "column d type=TIMESTAMP\ncolumn s type=VARCHAR size=9\ncolumn i type=INTEGER\ncolumn f type=DOUBLE\n"
      "row !nodata !nodata !nodata !nodata\n");
  run.db.Open("SELECT * FROM t");
  // Such a value counts as present but has no text, so the INTEGER gives an empty string and not
  // 0.
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(run.db.query->Fields(k).IsNull()) << k;
    EXPECT_EQ(test::TextOf(run.db.query->Fields(k)), "") << k;
  }
}

// Drivers with known defects: 4-byte floats (the single's exact value, as a
// double, is shown), 4-byte booleans, SMALLINTs that refuse negative values,
// decimals delivered as text.
TEST(ResultSet, DriverDefectsAreMet) {
  // The value 2.5 is exact in four bytes and 0.1 is not, so only the second row shows the single's
  // error. Decimals pass through a number on their way to text, which drops trailing zeros and
  // surrounding blanks: 3.5000 gives 3.5 and " 42 " gives 42.
  ScriptExport run(
      "trace\n"
      "column f type=FLOAT quirk=float4\n"
      "column b type=BIT quirk=bit4\n"
      "column n type=SMALLINT quirk=ssneg\n"
      "column c type=DECIMAL quirk=textdouble\n"
      "column d type=NUMERIC\n"
      "row 2.5 1 -5 3.5000 12345678901234567890.5\n"
      "row 0.1 0 7 -0.25 \" 42 \"\n");
  run.db.Open("SELECT * FROM t");
  EXPECT_EQ(ReadRows(*run.db.query), (Rows{{"2.5", "True", "-5", "3.5", FloatToStr(12345678901234567890.5, '.')},
                                           {"0.100000001490116", "False", "7", "-0.25", "42"}}));
  // Decimals are asked for as text.
  EXPECT_NE(run.Trace().find("SQLGetData col=4 ctype=1 len=64\n"), std::string::npos);
}

TEST(ResultSet, VariantValues) {
  ScriptExport run(
      "column i type=VARIANT vtype=-25\ncolumn d type=VARIANT vtype=8\ncolumn s type=VARIANT vtype=1\n"
      "row -42 2.5 \"text\"\nrow NULL NULL NULL\n");
  run.db.Open("SELECT * FROM t");
  // The numeric variants keep their values, but the text variant comes out as NULL even though the
  // row holds "text". A NULL from a VARIANT column therefore need not mean a NULL in the database.
  EXPECT_EQ(ReadRows(*run.db.query), (Rows{{"-42", "2.5", kNull}, {kNull, kNull, kNull}}));
}

}  // namespace
}  // namespace tablorn::testing
