// A database file that changes while an export reads it fails the run, and
// nothing is written. The scripted driver writes to its own file while it
// is read, as a copy or a rewrite of a database would.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

const char* const kRows = "column ID type=INTEGER\nrow 1\nrow 2\nrow 3\n";

TEST(DatabaseChange, AFileWrittenToWhileReadFailsTheRunAndWritesNothing) {
  const std::string script = std::string(kRows) + "change row=2\n";
  const size_t grown = script.size() + std::string("# changed while read\n").size();
  const ScriptDb db(script);
  const std::string output = db.Dir().File("out.txt");
  WriteFile(output, "previous\r\n");
  const ProgramResult r = RunScripted(db, {"--sql=SELECT * FROM t", "--output=" + output});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  const std::vector<std::string> err = ErrLines(r);
  ASSERT_EQ(err.size(), 4u) << r.err;
  EXPECT_EQ(err[3], "Error: the database file \"" + db.Path() + "\" changed while it was read (its size went from " +
                        std::to_string(script.size()) + " to " + std::to_string(grown) + " bytes); nothing is written");
  EXPECT_EQ(ReadFile(output), "previous\r\n");
}

TEST(DatabaseChange, AnUnchangedFileExportsAndEveryExportIsChecked) {
  const ScriptDb unchanged(kRows);
  const ProgramResult r = RunScripted(unchanged, {"--type=TAB", "--sql=SELECT * FROM t"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\t\r\n2\t\r\n3\t\r\n\r\n");

  // The second export of a run changes its file: the first one's output is
  // not written either.
  const ScriptDb changing(std::string(kRows) + "change row=1\n", "second.script");
  TempDir dir;
  WriteFile(dir.File("run.ini"), "[One]\nFile=" + unchanged.Path() + "\nSql=SELECT * FROM t\n[Two]\nFile=" +
                                     changing.Path() + "\nSql=SELECT * FROM t\n");
  const ProgramResult two =
      RunTablorn({"--driver=Tablorn Script", "--type=TAB", "--config=" + dir.File("run.ini")}, "C", dir.Path());
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_EQ(two.out, "");
  EXPECT_NE(two.err.find("Error: the database file \"" + changing.Path() + "\" changed while it was read"),
            std::string::npos)
      << two.err;
}

}  // namespace
}  // namespace tablorn::test
