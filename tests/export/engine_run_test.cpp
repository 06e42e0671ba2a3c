// The built program with the built-in engine (the default driver name on
// an Access file): the help's sample statements, with %timestamp given in
// ISO form and in the locale's short date form, a saved query, and the
// database password.
#include <gtest/gtest.h>

#include "access/fixture_db.h"
#include "export_test_support.h"

namespace tablorn::test {
namespace {

// Builds small Access files in a temporary directory, runs the program on them as a separate
// command and compares its exit code, standard output and error text. SetUp writes the shared
// tables and configuration anew for every test, so a test may alter its database freely. Run
// passes the arguments and a locale on, and the tests name files relative to that directory.
// Expected texts depend on the exact rows here: id 1 is the only one in both table1 and table2,
// and the saved query's date lies between the two rows of table3.
const char* const kTables =
    "#table table1\nid:Long\tname:Text(10)\n1\tx\n2\ty\n"
    "#table table2\nid:Long\tnr:Long\n1\t10\n3\t30\n"
    "#table table3\nid:Long\ttimestamp:DateTime\n1\t2026-12-15 08:00:00\n2\t2026-12-17 10:00:00\n"
    "#query Neuere\n1\t1\t\\N\t\\N\t\\N\n6\t0\tid\t\\N\t\\N\n5\t0\t\\N\ttable3\t\\N\n"
    "8\t0\ttimestamp > #12/16/2026#\t\\N\t\\N\n";

// The help's sample configuration, as TAB output.
const char* const kConfig =
    "[Export1]\nType=TAB\nSql=SELECT * FROM table1 inner join table2 on (table2.id=table1.id);\n"
    "[Export2]\nType=TAB\nSql=SELECT * FROM table3 WHERE timestamp>\"%timestamp\";\n";

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMdb(kTables, dir_.File("db.mdb"));
    WriteFile(dir_.File("db.ini"), kConfig);
  }
  // The locale defaults to "C", so tests that don't name one expect its month/day/two-digit-year
  // dates and its decimal point.
  ProgramResult Run(const std::vector<std::string>& args, const std::string& locale = "C") {
    return RunTablorn(args, locale, dir_.Path());
  }
  TempDir dir_;
};

TEST_F(EngineRun, HelpExamplesWithTheTimestampInIsoAndInTheLocalesForm) {
  const struct {
    std::string ts;
    std::string locale;
    std::string date;  // of the row after the timestamp, in the locale's form
  } cases[] = {
      {"2026-12-16", "C", "12/17/26 10:00:00"},
      {"12/16/26", "C", "12/17/26 10:00:00"},
      {"2026-12-16", "de_DE.UTF-8", "17.12.2026 10:00:00"},
      {"16.12.2026", "de_DE.UTF-8", "17.12.2026 10:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ts + " " + c.locale);
    const ProgramResult r = Run({"--ts=" + c.ts, "--config=db.ini", "db.mdb"}, c.locale);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Each field ends in a tab and each row in CR LF. The single empty line comes after the last
    // export, not between the two.
    EXPECT_EQ(r.out, "1\tx\t1\t10\t\r\n2\t" + c.date + "\t\r\n\r\n");
  }
}

TEST_F(EngineRun, SavedQueriesJoinsAndGroups) {
  EXPECT_EQ(Run({"--type=TAB", "--sql=SELECT * FROM Neuere", "db.mdb"}).out, "2\t\r\n\r\n");
  // The row y has no partner in table2, so its nr is Null and Count gives 0 instead of 1. This run
  // names no type and gets a header line, which the TAB runs lack.
  EXPECT_EQ(Run({"--sql=SELECT t1.name, Count(t2.nr) AS n FROM table1 AS t1 LEFT JOIN table2 AS t2 "
                 "ON t1.id = t2.id GROUP BY t1.name ORDER BY t1.name DESC",
                 "db.mdb"})
                .out,
            "Name\tN\t\r\ny\t0\t\r\nx\t1\t\r\n\r\n");
}

TEST_F(EngineRun, PasswordReachesTheReader) {
  // SetUp has already written db.mdb, so the password is put on the finished file.
  SetJet4Password(dir_.File("db.mdb"), u"geheim");
  const std::vector<std::string> args = {"--type=TAB", "--sql=SELECT name FROM table1", "db.mdb"};
  std::vector<std::string> withPassword = args;
  withPassword.insert(withPassword.begin(), "--password=geheim");
  const ProgramResult ok = Run(withPassword);
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out, "x\t\r\ny\t\r\n\r\n");
  const ProgramResult without = Run(args);
  EXPECT_EQ(without.exitCode, 2);
  // A missing and a wrong password must give different messages, each as the last error line.
  EXPECT_EQ(ErrLines(without).back(), "\"db.mdb\": the database has a password; give it with --password");
  std::vector<std::string> wrong = args;
  wrong.insert(wrong.begin(), "--password=falsch");
  EXPECT_EQ(ErrLines(Run(wrong)).back(), "\"db.mdb\": wrong database password");
}

// Currency from the engine keeps every digit in both outputs, and its
// sums are exact (1000 x 0.1 is 99.9999999999986 as doubles).
TEST_F(EngineRun, CurrencyWithAllItsDigits) {
  // The first two amounts have 18 and 19 digits, more than a double can hold. The second is the
  // largest Currency value, so even a group of one row checks that summing neither rounds nor
  // overflows.
  std::string money =
      "#table Geld\nId:Long\tBetrag:Currency\n1\t-99999999999999.9999\n2\t922337203685477.5807\n3\t0.5\n";
  for (int k = 0; k < 1000; ++k) money += "4\t0.1\n";
  WriteMdb(money, dir_.File("geld.mdb"));
  const std::string sql = "--sql=SELECT Id, Sum(Betrag) AS S FROM Geld GROUP BY Id ORDER BY Id";
  // The German locale puts a decimal comma in the TAB output, while the INSERT below must keep the
  // point because a comma would separate two SQL values.
  const ProgramResult tab = Run({"--type=TAB", sql, "geld.mdb"}, "de_DE.UTF-8");
  EXPECT_EQ(tab.exitCode, 0) << tab.err;
  EXPECT_EQ(tab.out, "1\t-99999999999999,9999\t\r\n2\t922337203685477,5807\t\r\n3\t0,5\t\r\n4\t100\t\r\n\r\n");
  const ProgramResult insert = Run({"--type=INSERT", "--table=g", sql, "geld.mdb"}, "de_DE.UTF-8");
  EXPECT_EQ(insert.exitCode, 0) << insert.err;
  EXPECT_NE(insert.out.find(" (1,-99999999999999.9999),\r\n (2,922337203685477.5807),\r\n (3,0.5),\r\n (4,100);"),
            std::string::npos)
      << insert.out;
}

// --param on the command line and Param= in a section, per export: each
// export sees its own values, several in order.
TEST_F(EngineRun, ParametersFromTheCommandLineAndTheSections) {
  const std::string sql =
      "--sql=PARAMETERS [Ab] DateTime, [Nr] Long; SELECT id FROM table3 WHERE timestamp > Ab OR id = Nr";
  // Row 2 passes by its date and row 1 only by Nr, so both values must arrive. [nr] also matches
  // the declared [Nr] despite its brackets and case.
  const ProgramResult r = Run({"--type=TAB", sql, "--param=Ab=12/16/26", "--param=[nr]=1", "db.mdb"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\t\r\n2\t\r\n\r\n");
  // Neither query declares its parameter. The name Forms!F!Id is given without the brackets that
  // the SQL has around each part.
  WriteFile(dir_.File("p.ini"),
            "[A]\nType=TAB\nSql=SELECT id FROM table3 WHERE timestamp > [Ab]\nParam=Ab=2026-12-16\n"
            "[B]\nType=TAB\nSql=SELECT name FROM table1 WHERE id = [Forms]![F]![Id]\nParam=Forms!F!Id=1\n");
  const ProgramResult config = Run({"--config=p.ini", "db.mdb"});
  EXPECT_EQ(config.exitCode, 0) << config.err;
  EXPECT_EQ(config.out, "2\t\r\nx\t\r\n\r\n");
  const ProgramResult missing = Run({"--type=TAB", sql, "--param=Ab=12/16/26", "db.mdb"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("needs a value for the parameter [Nr] (Long Integer)"), std::string::npos) << missing.err;
  // The value has no second equals sign, so there is no name to split off.
  const ProgramResult noName = Run({"--type=TAB", sql, "--param=12/16/26", "db.mdb"});
  EXPECT_EQ(noName.exitCode, 2);
  EXPECT_NE(noName.err.find("The parameter value \"12/16/26\" names no parameter"), std::string::npos) << noName.err;
}

}  // namespace
}  // namespace tablorn::test
