// Several exports in one run, and what a failing export leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

TEST(ExportRun, SectionsExportInOrderIntoOneOutput) {
  TempDir dir;
  WriteFile(dir.File("a.script"), "column N type=INTEGER\nrow 1\nrow 2\n");
  WriteFile(dir.File("b.script"), "column \"Kunden Name\" type=VARCHAR size=9\nrow \"Eva\"\n");
  WriteFile(dir.File("run.ini"),
            "[Global]\nDriver=Tablorn Script\nOutput=out.txt\nFile=a.script\n"
            "[Numbers]\nSql=SELECT N\nType=TAB\n"
            "[Names]\nFile=b.script\nSql=SELECT Name\nType=INSERT\nTable=kunden\n"
            "[Appended]\nSql=DELETE FROM kunden\nType=APPEND\n");
  const ProgramResult r =
      RunTablorn({"--config=run.ini", "--sql=SELECT first", "--type=TAB/HEAD", "a.script", "--driver=Tablorn Script"},
                 "C", dir.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ErrLines(r), (std::vector<std::string>{"SELECT first", "SELECT N", "SELECT Name", "DELETE FROM kunden",
                                                   "Output to: out.txt"}));
  EXPECT_EQ(ReadFile(dir.File("out.txt")),
            "N\t\r\n1\t\r\n2\t\r\n"
            "1\t\r\n2\t\r\n"
            "# --1  # SELECT Name\r\nINSERT into kunden (KundenName) VALUES \r\n (\"Eva\");\r\n"
            "#\r\nDELETE FROM kunden\r\n");
}

TEST(ExportRun, FailureOfTheSecondExportWritesNothing) {
  TempDir dir;
  WriteFile(dir.File("ok.script"), "column N type=INTEGER\nrow 1\n");
  WriteFile(dir.File("bad.script"),
            "column N type=INTEGER\nrow 1\nrow 2\nfail SQLFetch row=2 rc=-1\ndiag HY000 7 \"disk %s gone %d\"\n");
  WriteFile(dir.File("out.txt"), "previous\r\n");
  WriteFile(dir.File("run.ini"),
            "[One]\nSql=SELECT 1\n[Two]\nSql=SELECT 2\nFile=bad.script\n[Three]\nSql=SELECT 3\nFile=ok.script\n");
  for (const std::string output : {"--output=out.txt", ""}) {
    std::vector<std::string> args = {"--config=run.ini", "--driver=Tablorn Script", "ok.script"};
    if (!output.empty()) args.push_back(output);
    const ProgramResult r = RunTablorn(args, "C", dir.Path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        ErrLines(r),
        (std::vector<std::string>{
            "SELECT 1", "SELECT 2", "tablorn v0.8", "Syntax: tablorn [options] (database.mdb)  (help -? more --help)",
            "Could not fetch new row from result set. ODBC error details: LastReturnCode: SQL_ERROR; "
            "Record 1: SqlState: HY000; NativeError: 7; Message: disk %s gone %d;"}));
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "previous\r\n");
  }
}

// Enough rows that the output is spooled to a temporary file.
constexpr int kLargeRows = 200000;
const std::string kLargeScript = "column N type=INTEGER\ncolumn T type=VARCHAR size=40\ngenerate " +
                                 std::to_string(kLargeRows) + " {n} \"text \\\"{n}\\\" \xC3\xA4\"\n";

std::string LargeTabText() {
  std::string text;
  for (int n = 1; n <= kLargeRows; ++n) {
    const std::string number = std::to_string(n);
    text += number + "\ttext \"" + number + "\" \xC3\xA4\t\r\n";
  }
  return text;
}

TEST(ExportRun, LargeOutputsArriveWhole) {
  TempDir dir;
  WriteFile(dir.File("big.script"), kLargeScript);
  const std::string expected = LargeTabText();
  const std::vector<std::string> args = {"--driver=Tablorn Script", "--type=TAB", "--sql=S", "big.script"};

  ProgramResult r = RunTablorn(args, "C", dir.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out == expected + "\r\n") << r.out.size() << " bytes instead of " << expected.size() + 2;

  std::vector<std::string> toFile = args;
  toFile.push_back("--output=out.txt");
  r = RunTablorn(toFile, "C", dir.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(ReadFile(dir.File("out.txt")) == expected);
}

TEST(ExportRun, FailureAfterALargeOutputLeavesNothingBehind) {
  TempDir dir;
  WriteFile(dir.File("big.script"), kLargeScript);
  WriteFile(dir.File("bad.script"), "column N type=INTEGER\nrow 1\nfail SQLExecute rc=-1\n");
  WriteFile(dir.File("out.txt"), "previous\r\n");
  WriteFile(dir.File("run.ini"), "[Big]\nSql=S1\nFile=big.script\n[Bad]\nSql=S2\nFile=bad.script\n");
  for (const char* output : {"--output=out.txt", "--output=sub/../out.txt"}) {
    std::filesystem::create_directory(dir.File("sub"));
    const ProgramResult r =
        RunTablorn({"--config=run.ini", "--driver=Tablorn Script", "--type=TAB", output}, "C", dir.Path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ErrLines(r).back(), "Could not execute statement. ODBC error details: LastReturnCode: SQL_ERROR;");
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "previous\r\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bad.script", "big.script", "out.txt", "run.ini", "sub"}));
  }
}

TEST(ExportRun, ProgressLineOnlyOnATerminalAndErasedAtTheEnd) {
  TempDir dir;
  // The first fetch pauses, so the export runs for more than a second at any
  // speed.
  WriteFile(dir.File("long.script"), "column N type=INTEGER\npause 1200\ngenerate 8000000 {n}\n");
  const std::string command =
      std::string("'") + TABLORN_EXE + "' '--driver=Tablorn Script' --type=TAB --fields=- --sql=S long.script >out.txt";

  // `script` gives the program a terminal as standard error.
  const ProgramResult tty = RunProgram("/usr/bin/script", {"-qfec", command, "/dev/null"}, OdbcEnv(), dir.Path());
  EXPECT_EQ(tty.exitCode, 0) << tty.out;
  const std::string progressEnd = " rows/s\x1b[K";
  const size_t shown = tty.out.rfind(progressEnd);
  ASSERT_NE(shown, std::string::npos) << tty.out;
  EXPECT_EQ(tty.out.substr(shown + progressEnd.size()), "\r\x1b[K");
  EXPECT_EQ(ReadFile(dir.File("out.txt")).size(), 8000000u * 2 + 2);

  const ProgramResult piped = RunProgram("/bin/sh", {"-c", command}, OdbcEnv(), dir.Path());
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(ErrLines(piped), std::vector<std::string>{"S"});
}

}  // namespace
}  // namespace tablorn::test
