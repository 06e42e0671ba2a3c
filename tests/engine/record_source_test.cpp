// The engine's record source over Access files: field kinds and names as
// the ODBC route gives them, the bare read without SQLite giving the same
// texts as SQLite, the system's character set, and its errors.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "access/fixture_db.h"
#include "engine/engine_record_source.h"
#include "support/field_text.h"
#include "support/locale_scope.h"
#include "support/temp_dir.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

using namespace std::string_literals;

// Every type mkmdb writes (Large Number has a file of its own: it makes the
// file ACE 16), with NULLs, extremes and texts that need care.
constexpr const char* kTypes = R"(#table Alle
T:Text(10)	M:Memo	B:Byte	I:Integer	L:Long	S:Single	D:Double	C:Currency	N:Decimal(28,4)	Z:DateTime	Y:YesNo	O:OLE	G:GUID
Müller	line\nbreak	255	-32768	-2147483648	0.05	1.5	-922337203685477.5808	-12.3400	1899-12-29 06:00:00	yes	00FF10	{12345678-9abc-def0-1234-56789abcdef0}
\e	\e	0	32767	2147483647	-1e30	-0	922337203685477.5807	123456789012.1234	9999-12-31 23:59:59	no	\e	\N
\N	\N	\N	\N	\N	\N	\N	\N	\N	\N	no	\N	\N
#table Big
K:BigInt	A:Text(5)
-9223372036854775808	x
9223372036854775807	y
)";

struct Table {
  std::vector<std::string> names;
  std::vector<TFieldType> kinds;
  std::vector<std::string> rows;  // "Null" or the text, joined by "|"
  bool direct = false;
};

Table Read(const std::string& file, const std::string& sql, bool directRead = true,
           const RegionalSettings& regional = {}) {
  EngineRecordSource source(EngineSettings{file, "", regional, directRead});
  source.Open(sql);
  Table t;
  t.direct = source.ReadsDirectly();
  for (int k = 0; k < source.FieldCount(); ++k) {
    t.names.push_back(source.Fields(k).FieldName());
    t.kinds.push_back(source.Fields(k).DataType());
  }
  for (; !source.Eof(); source.Next()) {
    std::string row;
    for (int k = 0; k < source.FieldCount(); ++k) {
      const Field& f = source.Fields(k);
      row += (k == 0 ? "" : "|") + (f.IsNull() ? std::string("Null") : test::TextOf(f));
    }
    t.rows.push_back(row);
  }
  source.Close();
  return t;
}

std::string Failure(const std::string& file, const std::string& sql, const std::string& password = "",
                    const RegionalSettings& regional = {}) {
  try {
    EngineRecordSource source(EngineSettings{file, password, regional});
    source.Open(sql);
    for (; !source.Eof(); source.Next()) {
    }
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

class RecordSource : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.File("types.mdb");
    test::WriteMdb(kTypes, file_);
  }
  test::TempDir dir_;
  std::string file_;
};

TEST_F(RecordSource, KindsAndTextsOfEveryType) {
  const Table t = Read(file_, "SELECT * FROM Alle");
  EXPECT_TRUE(t.direct);
  EXPECT_EQ(t.names, (std::vector<std::string>{"T", "M", "B", "I", "L", "S", "D", "C", "N", "Z", "Y", "O", "G"}));
  // As the Access ODBC driver describes them: Memo as a String of size 0,
  // Byte as Word, Currency as Float (its values exact, with all their
  // digits), Decimal and GUID as long text.
  EXPECT_EQ(t.kinds, (std::vector<TFieldType>{ftString, ftString, ftWord, ftSmallint, ftInteger, ftFloat, ftFloat,
                                              ftFloat, ftMemo, ftDateTime, ftBoolean, ftBlob, ftMemo}));
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0],
            "Müller|line\nbreak|255|-32768|-2147483648|0.0500000007450581|1.5|-922337203685477.5808|-12.3400|"
            "12/29/1899 6:00:00|True|\x00\xFF\x10|{12345678-9ABC-DEF0-1234-56789ABCDEF0}"s);
  EXPECT_EQ(t.rows[1],
            "||0|32767|2147483647|-1.00000001504747E30|0|922337203685477.5807|123456789012.1234|"
            "12/31/9999 23:59:59|False||Null");
  EXPECT_EQ(t.rows[2], "Null|Null|Null|Null|Null|Null|Null|Null|Null|Null|False|Null|Null");
  const Table big = Read(file_, "SELECT K FROM Big");
  EXPECT_EQ(big.kinds, std::vector<TFieldType>{ftLargeint});
  EXPECT_EQ(big.rows, (std::vector<std::string>{"-9223372036854775808", "9223372036854775807"}));
}

TEST_F(RecordSource, BareReadsGiveWhatSqliteGives) {
  for (const char* sql : {"SELECT * FROM Alle", "SELECT G, T AS Text, Alle.N, Z FROM Alle", "SELECT a.* FROM Alle a",
                          "SELECT * FROM Big", "SELECT TOP 2 * FROM Alle", "SELECT TOP 5 T FROM Alle"}) {
    SCOPED_TRACE(sql);
    const Table direct = Read(file_, sql, true);
    const Table sqlite = Read(file_, sql, false);
    EXPECT_TRUE(direct.direct);
    EXPECT_FALSE(sqlite.direct);
    EXPECT_EQ(direct.names, sqlite.names);
    EXPECT_EQ(direct.kinds, sqlite.kinds);
    EXPECT_EQ(direct.rows, sqlite.rows);
  }
  for (const char* sql :
       {"SELECT * FROM Alle WHERE L > 0", "SELECT DISTINCT T FROM Alle", "SELECT TOP 50 PERCENT * FROM Alle",
        "SELECT T & 'x' FROM Alle", "SELECT * FROM Alle ORDER BY T"}) {
    EXPECT_FALSE(Read(file_, sql).direct) << sql;
  }
}

// TOP n streams from the reader and stops after n rows.
TEST_F(RecordSource, BareReadOfTopStopsAfterItsRows) {
  const Table first = Read(file_, "SELECT TOP 1 T, B FROM Alle");
  EXPECT_TRUE(first.direct);
  EXPECT_EQ(first.rows, std::vector<std::string>{"Müller|255"});
  const Table two = Read(file_, "SELECT TOP 2 B FROM Alle");
  EXPECT_EQ(two.rows, (std::vector<std::string>{"255", "0"}));
  EXPECT_EQ(Read(file_, "SELECT TOP 9 B FROM Alle").rows, (std::vector<std::string>{"255", "0", "Null"}));
}

TEST_F(RecordSource, NamesAreMadeUnique) {
  const Table t = Read(file_, "SELECT T AS x, M AS X, B AS x_1, I AS x FROM Alle");
  EXPECT_EQ(t.names, (std::vector<std::string>{"x", "X_1", "x_1_1", "x_2"}));
}

TEST_F(RecordSource, FailuresNameTheirCause) {
  const std::string text = dir_.File("notes.mdb");
  test::WriteFile(text, "just some text, no database\n");
  const std::string locked = dir_.File("locked.mdb");
  test::WriteMdb("#table T\nA:Long\n1\n", locked);
  test::SetJet4Password(locked, u"geheim");
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
      {dir_.File("missing.mdb"), "SELECT * FROM T", "",
       "The database file \"" + dir_.File("missing.mdb") + "\" does not exist."},
      {text, "SELECT * FROM T", "", "\"" + text + "\" is not an Access database"},
      {locked, "SELECT * FROM T", "", "\"" + locked + "\": the database has a password; give it with --password"},
      {locked, "SELECT * FROM T", "falsch", "\"" + locked + "\": wrong database password"},
      {locked, "SELECT * FROM T", "geheim", "(no error)"},
      {file_, "SELECT * FROM Nichts", "", "The table or query 'Nichts' does not exist in the database (at position 15"},
      {file_, "SELECT Nichts FROM Alle", "", "Unknown column 'Nichts' (at position 8"},
      {file_, "SELECT 1 / (B - 255) FROM Alle", "", "Division by zero"},
      {file_, "SELECT Abs(I) FROM Alle", "",
       "Overflow: the value 32768 of column 'Expr1000' does not fit its type "
       "Smallint."},
  };
  for (const auto& [file, sql, password, message] : cases) {
    const std::string got = Failure(file, sql, password);
    EXPECT_EQ(got.substr(0, message.size()), message) << sql << "\n  gave: " << got;
  }
}

// With the settings of a Latin-1 locale the statement is read in Latin-1
// and every name, text and message is written in it.
TEST(RecordSourceCharset, SystemCharacterSet) {
  // The locale stays in force for the test: iconv transliterates as it says.
  const test::LocaleScope locale("de_DE.ISO-8859-1");
  ASSERT_LOCALE(locale, "de_DE.ISO-8859-1");
  const RegionalSettings& latin1 = locale.Regional();
  ASSERT_EQ(latin1.format.LongMonthNames[2], "M\xE4rz");
  test::TempDir dir;
  const std::string file = dir.File("latin1.mdb");
  test::WriteMdb("#table Größe\nStraße:Text(20)\tNr:Long\nMüller\t1\nЖ€x\t2\n", file);
  for (const bool directRead : {true, false}) {
    const Table t = Read(file,
                         "SELECT Stra\xDF"
                         "e FROM Gr\xF6\xDF"
                         "e",
                         directRead, latin1);
    EXPECT_EQ(t.names, std::vector<std::string>{"Stra\xDF"
                                                "e"});
    EXPECT_EQ(t.rows, (std::vector<std::string>{"M\xFCller", "?EURx"}));
  }
  // Month names of the locale, read and written by functions inside SQLite
  // and by the translator; numbers with its decimal comma.
  const Table months = Read(file,
                            "SELECT Format(#3/5/2024#, 'd. mmmm'), Month(CDate('5. M\xE4rz 2024')), "
                            "CStr(Nr / 4) FROM Gr\xF6\xDF"
                            "e WHERE Nr = 1 AND #1 M\xE4rz 2024# < Now()",
                            true, latin1);
  EXPECT_EQ(months.rows, std::vector<std::string>{"5. M\xE4rz|3|0,25"});
  const std::string message = "Unknown column 'M\xFCll'";
  EXPECT_EQ(Failure(file,
                    "SELECT M\xFCll FROM Gr\xF6\xDF"
                    "e",
                    "", latin1)
                .substr(0, message.size()),
            message);
}

}  // namespace
}  // namespace tablorn::engine::testing
