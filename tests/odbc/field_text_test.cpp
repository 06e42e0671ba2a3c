/*
 * Checks which text a field yields once its value has travelled from the scripted driver through
 * Open and Fields into test::TextOf. Each test writes a small script, opens it through
 * ScriptExport and compares exact bytes, so padding, NUL bytes and code page conversion all count.
 * The first test runs a table of column types under default settings; the other two vary the
 * formats and the code page. Formats are passed when the text is made, the code page already when
 * the source is built.
 */
#include "support/field_text.h"
#include "export_fixture.h"
#include "format/format_settings.h"
#include "ulib/codepage.h"

namespace tablorn::testing {
namespace {

// Texts under the default (C locale) formats and UTF-8.
class FieldText : public ::testing::Test {};

// The expected text is a std::string because some values hold NUL bytes; as a C string, the five
// bytes of "ab\0cd" would end after two.
struct KindCase {
  const char* column;  // the column's description after the name
  const char* value;   // the script's value
  std::string text;
};

TEST_F(FieldText, TextOfEveryKind) {
  // VARCHAR ends at the first NUL while LONGVARCHAR keeps all five bytes, and BINARY is padded
  // with NULs to its size while VARBINARY is not. Wide values are little-endian units: 00D8 is a
  // lone surrogate and the odd last byte 43 is half a unit, so each gives one "?".
  const KindCase cases[] = {
      {"type=CHAR size=5", "\"ab   \"", "ab   "},
      {"type=VARCHAR size=9", "\"ab\\0cd\"", "ab"},
      {"type=VARCHAR size=9", "\"\"", ""},
      {"type=LONGVARCHAR", "\"ab\\0cd\"", std::string("ab\0cd", 5)},
      {"type=GUID", "\"{6B29FC40-CA47-1067-B31D-00DD010662DA}\"", "{6B29FC40-CA47-1067-B31D-00DD010662DA}"},
      {"type=WVARCHAR size=20",
       "\"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xE6\xBC\xA2\"",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xE6\xBC\xA2"},
      {"type=WCHAR size=4", "x\"410000004200\"", "A"},
      {"type=WLONGVARCHAR", "x\"410000004200\"", std::string("A\0B", 3)},
      {"type=WVARCHAR size=9", "x\"4100 00D8 4200\"", "A?B"},
      {"type=WLONGVARCHAR", "x\"41004200 43\"", "AB?"},
      {"type=BINARY size=4", "x\"6162\"", std::string("ab\0\0", 4)},
      {"type=VARBINARY size=4", "x\"6162\"", "ab"},
      {"type=LONGVARBINARY", "x\"00ff\"", std::string("\0\xff", 2)},
      {"type=SMALLINT", "-32768", "-32768"},
      {"type=SMALLINT unsigned", "65535", "65535"},
      {"type=INTEGER", "-2147483648", "-2147483648"},
      {"type=INTEGER autounique", "7", "7"},
      {"type=BIGINT", "9223372036854775807", "9223372036854775807"},
      {"type=DOUBLE", "2.5", "2.5"},
      {"type=DOUBLE", "0.1", "0.1"},
      {"type=DOUBLE money", "12.3", "12.3"},
      {"type=DOUBLE", "1e300", "1E300"},
      {"type=BIT", "1", "True"},
      {"type=BIT", "0", "False"},
      {"type=DATE", "2015-12-24", "12/24/15"},
      {"type=TIME", "10:30:05", "10:30:05"},
      {"type=TIME", "24:00:00", "0:00:00"},  // one whole day
      {"type=TIMESTAMP", "\"2015-12-24 00:00:00\"", "12/24/15"},
      {"type=TIMESTAMP", "\"2015-12-24 10:30:00\"", "12/24/15 10:30:00"},
      {"type=TIMESTAMP", "\"2015-12-24 00:00:00.5\"", "12/24/15"},
      {"type=TIMESTAMP", "\"1899-12-29 12:00:00\"", "12/29/1899 12:00:00"},
      // Two-digit years only where they name one year: 1930 to 2029.
      {"type=TIMESTAMP", "\"1929-12-31 00:00:00\"", "12/31/1929"},
      {"type=TIMESTAMP", "\"1930-01-01 00:00:00\"", "1/1/30"},
      {"type=TIMESTAMP", "\"2029-12-31 23:59:59\"", "12/31/29 23:59:59"},
      {"type=TIMESTAMP", "\"2030-01-01 00:00:00\"", "1/1/2030"},
      {"type=TIMESTAMP", "\"0632-05-01 00:00:00\"", "5/1/0632"},
      {"type=DATE", "1998-03-04", "3/4/98"},
      {"type=DATE", "2098-03-04", "3/4/2098"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.value);
    ScriptExport run(std::string("column v ") + c.column + "\nrow " + c.value + "\nrow NULL\n");
    run.db.Open("SELECT * FROM t");
    // The reference is taken once and read again after Next, so it must follow the current row:
    // the value first, then the NULL of the second row.
    const Field& field = run.db.query->Fields(0);
    EXPECT_FALSE(field.IsNull());
    EXPECT_EQ(test::TextOf(field), c.text);
    // The "x" proves that Append adds to the string and keeps what it already holds.
    std::string appended = "x";
    const RegionalSettings defaults;
    LocaleTextWriter(defaults).Append(appended, field);
    EXPECT_EQ(appended, "x" + c.text);
    run.db.query->Next();
    EXPECT_TRUE(field.IsNull());
    EXPECT_EQ(test::TextOf(field), "");
  }
}

TEST_F(FieldText, NumbersFollowTheDecimalSeparator) {
  // Only the decimal separator and the date format change, so the time keeps its colons.
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.ShortDateFormat = "dd.MM.yyyy";
  ScriptExport run(
      "column f type=DOUBLE\ncolumn c type=DECIMAL money\ncolumn d type=TIMESTAMP\n"
      "row 2.5 12.3 \"2015-12-24 10:30:00\"\n");
  run.db.Open("SELECT * FROM t");
  EXPECT_EQ(ReadRows(*run.db.query, RegionalSettings{german, CodePage{}}),
            (std::vector<std::vector<std::string>>{{"2,5", "12,3", "24.12.2015 10:30:00"}}));
}

TEST_F(FieldText, WideTextIsConvertedToASingleByteCodePage) {
  // The literals are split before "e" because a hex escape would take that letter in as a further
  // digit.
  ScriptExport run(
      "column w type=WVARCHAR size=20\ncolumn m type=WLONGVARCHAR\n"
      "row \"Gr\xC3\xBC\xC3\x9F"
      "e \xE6\xBC\xA2\" \"caf\xC3\xA9 \xF0\x9F\x98\x80\"\n",
      "", "", CodePage{TextMode::SingleByte, "ISO-8859-1"});
  run.db.Open("SELECT * FROM t");
  // A character the code page lacks becomes "?" (or a similar character).
  EXPECT_EQ(test::TextOf(run.db.query->Fields(0)),
            "Gr\xFC\xDF"
            "e ?");
  // The emoji takes two UTF-16 units but gives a single "?".
  EXPECT_EQ(test::TextOf(run.db.query->Fields(1)), "caf\xE9 ?");
}

}  // namespace
}  // namespace tablorn::testing
