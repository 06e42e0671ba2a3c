// Tab-separated output end to end through the scripted driver.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

const char* const kShop =
    "column Id type=INTEGER\n"
    "column \"Kunden Nr\" type=VARCHAR size=20\n"
    "column Preis type=DOUBLE\n"
    "column Aktiv type=BIT\n"
    "column Seit type=TIMESTAMP\n"
    "column Notiz type=LONGVARCHAR\n"
    "column Wide type=WLONGVARCHAR\n"
    "row 7 NULL 1.5 1 \"2015-12-24 10:30:00\" \"a\\tb\\r\\nc\" x\"6100\"\n"
    "row 8 \"\xC3\x84 x \" -2.5E-7 0 \"2015-12-24 00:00:00\" NULL NULL\n";

TEST(TabWriter, HeaderAndRowsWithRawTextsAndLocaleFormats) {
  const ScriptDb db(kShop);
  const ProgramResult r = RunScripted(db, {"--sql=SELECT * FROM Kunden"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The wide memo column is never exported; values are written as they are.
  EXPECT_EQ(r.out,
            "Id\tKundenNr\tPreis\tAktiv\tSeit\tNotiz\t\r\n"
            "7\t\t1.5\tTrue\t12/24/15 10:30:00\ta\tb\r\nc\t\r\n"
            "8\t\xC3\x84 x \t-2.5E-7\tFalse\t12/24/15\t\t\r\n"
            "\r\n");
  EXPECT_EQ(ErrLines(r), std::vector<std::string>{"SELECT * FROM Kunden"});

  const ProgramResult de = RunScripted(db, {"--sql=SELECT * FROM Kunden", "--type=TABHEAD"}, "de_DE.UTF-8");
  EXPECT_EQ(de.exitCode, 0) << de.err;
  EXPECT_EQ(de.out,
            "Id\tKundenNr\tPreis\tAktiv\tSeit\tNotiz\t\r\n"
            "7\t\t1,5\tTrue\t24.12.2015 10:30:00\ta\tb\r\nc\t\r\n"
            "8\t\xC3\x84 x \t-2,5E-7\tFalse\t24.12.2015\t\t\r\n"
            "\r\n");
}

TEST(TabWriter, FieldListsProjectIdAndRejectedRows) {
  const ScriptDb db(
      "column Id type=INTEGER\n"
      "column Name type=VARCHAR size=20\n"
      "column Ort type=VARCHAR size=20\n"
      "column Plz type=VARCHAR size=5\n"
      "row 1 \"Anna\" \"Bern\" NULL\n"
      "row 2 NULL \"Chur\" \"7000\"\n"
      "row 3 \" \" NULL NULL\n");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--type=TAB", "--fields=1,3-4"}, "1\tBern\t\t\r\n2\tChur\t7000\t\r\n3\t\t\t\r\n\r\n"},
      {{"--type=TAB", "--fields=ort, ID"}, "1\tBern\t\r\n2\tChur\t\r\n3\t\t\r\n\r\n"},
      {{"--type=TAB/HEAD", "--projid=123", "--length0=name"},
       "PROJID\tId\tName\tOrt\tPlz\t\r\n123\t1\tAnna\tBern\t\t\r\n\r\n123\t3\t \t\t\t\r\n\r\n"},
      // The row filter also reads columns that are not exported.
      {{"--type=TAB", "--fields=Ort", "--length0=4"}, "\r\nChur\t\r\n\r\n\r\n"},
      {{"--type=TAB", "--length0=*"}, "\r\n\r\n\r\n\r\n"},
      {{"--type=TAB/HEAD", "--fields=-"}, "\r\n\r\n\r\n\r\n\r\n"},
      {{"--type=TAB/HEAD", "--fields=-", "--projid=9"}, "PROJID\t\r\n9\t\r\n9\t\r\n9\t\r\n\r\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--sql=SELECT * FROM T");
    const ProgramResult r = RunScripted(db, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

// Names without letters A to Z keep their own form and clashing forms get
// suffixes, as in the INSERT column list (without its backquotes).
TEST(TabWriter, HeaderNamesAreNeverEmptyOrRepeated) {
  const ScriptDb db(
      "column \"\xD0\x98\xD0\xBC\xD1\x8F\" type=VARCHAR size=5\n"  // Имя
      "column \"\xE6\x97\xA5\xE4\xBB\x98\" type=INTEGER\n"         // 日付
      "column \"Kunden Nr\" type=INTEGER\n"
      "column \"Kunden-Nr\" type=INTEGER\n"
      "column ProjId type=INTEGER\n");
  EXPECT_EQ(RunScripted(db, {"--sql=SELECT * FROM T"}).out,
            "\xD0\x98\xD0\xBC\xD1\x8F\t\xE6\x97\xA5\xE4\xBB\x98\tKundenNr\tKundenNr_1\tProjid\t\r\n\r\n");
  EXPECT_EQ(RunScripted(db, {"--sql=SELECT * FROM T", "--projid=5"}).out,
            "PROJID\t\xD0\x98\xD0\xBC\xD1\x8F\t\xE6\x97\xA5\xE4\xBB\x98\tKundenNr\tKundenNr_1\tProjid_1\t\r\n\r\n");
}

TEST(TabWriter, EmptyResultSetGivesTheHeaderAlone) {
  const ScriptDb db("column A type=INTEGER\ncolumn B type=VARCHAR size=3\n");
  EXPECT_EQ(RunScripted(db, {"--sql=SELECT * FROM T"}).out, "A\tB\t\r\n\r\n");
  EXPECT_EQ(RunScripted(db, {"--sql=SELECT * FROM T", "--type=TAB"}).out, "\r\n");
}

TEST(TabWriter, TypeWordsAreReadInAnyCase) {
  const ScriptDb db("column A type=INTEGER\nrow 1\n");
  const ProgramResult r = RunScripted(db, {"--sql=SELECT * FROM T", "--type=tab/head"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "A\t\r\n1\t\r\n\r\n");
}

}  // namespace
}  // namespace tablorn::test
