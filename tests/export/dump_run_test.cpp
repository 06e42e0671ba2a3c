// The DUMP export in a run: how it is named, and the warnings of what stays behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_test_support.h"
#include "support/temp_dir.h"

namespace tablorn::test {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* const kSmall =
    "#table Kunden\n"
    "Nr:Long\tName:Text(20)\n"
    "#index\tprimary\tPrimaryKey\tNr\n"
    "1\tA\n";

// Without a statement, in any letter case, on the command line and as a
// section of a configuration file; the script starts with its header and
// ends with the checks back on.
TEST(DumpRun, NeedsNoStatement) {
  TempDir dir;
  WriteMdb(kSmall, dir.File("shop.mdb"));
  for (const char* type : {"DUMP", "dump", "Dump"}) {
    const ProgramResult r = RunTablorn({std::string("--type=") + type, "shop.mdb"}, "C", dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("-- MySQL/MariaDB script", 0), 0u) << r.out;
    EXPECT_TRUE(Contains(r.out, "SET NAMES utf8mb4;\r\n"));
    EXPECT_TRUE(Contains(r.out, "INSERT INTO `Kunden` (`Nr`,`Name`) VALUES\r\n(1,'A');"));
    EXPECT_TRUE(Contains(r.out, "SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;"));
  }
  WriteFile(dir.File("dump.ini"),
            "[Settings]\r\nFile=shop.mdb\r\nOutput=out.sql\r\n\r\n[Whole]\r\nType=DUMP\r\n\r\n"
            "[Names]\r\nType=TAB\r\nSql=SELECT Name FROM Kunden\r\n");
  const ProgramResult r = RunTablorn({"--config=dump.ini"}, "C", dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string out = ReadFile(dir.File("out.sql"));
  EXPECT_TRUE(Contains(out, "CREATE TABLE `Kunden`")) << out;
  EXPECT_TRUE(Contains(out, "\r\nA\t")) << out;  // the section after it runs its own statement
  EXPECT_FALSE(Contains(r.err, "no statement")) << r.err;
}

// A run goes on past what MySQL cannot take, saying so on standard error and
// in the script: a linked table, an expression default, a validation rule,
// a unique index whose key is longer than MySQL's.
TEST(DumpRun, WarnsOfWhatStaysBehind) {
  TempDir dir;
  WriteMdb(
      "#table Lang\n"
      "A:Text(255)\tB:Text(255)\tC:Text(255)\tD:Text(255)\tSeit:DateTime\n"
      "#index\tunique\tAlles\tA\tB\tC\tD\n"
      "#column\tSeit\tdefault=Now()\tvalidation=>#2000-01-01#\n"
      "a\tb\tc\td\t2001-01-01\n"
      "#linked\tFremd\n",
      dir.File("warn.mdb"));
  const ProgramResult r = RunTablorn({"--type=DUMP", "warn.mdb"}, "C", dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> err = ErrLines(r);
  const auto warned = [&](const std::string& part) {
    for (const std::string& line : err) {
      if (line.rfind("Warning: ", 0) == 0 && Contains(line, part)) return true;
    }
    return false;
  };
  EXPECT_TRUE(warned("table \"Fremd\" is linked")) << r.err;
  EXPECT_TRUE(warned("the default Now() is no literal MySQL takes")) << r.err;
  EXPECT_TRUE(warned("the validation rule >#2000-01-01# is not carried over")) << r.err;
  EXPECT_TRUE(warned("unique index \"Alles\" is a plain index")) << r.err;
  EXPECT_TRUE(Contains(r.out, "-- linked table Fremd")) << r.out;
  EXPECT_TRUE(Contains(r.out, "  KEY `Alles` (`A`(192),`B`(192),`C`(192),`D`(192))")) << r.out;
  EXPECT_FALSE(Contains(r.out, "`Fremd`"));
}

// The user tables with their row counts, linked tables and saved queries
// with their kinds, from the type rows of MSysQueries or, without one,
// MSysObjects' Flags (Ohne); no statement needed.
TEST(TablesRun, ListsWhatTheDatabaseHolds) {
  TempDir dir;
  WriteMdb(
      "#table Kunden\nNr:Long\n1\n2\n3\n"
      "#table Leer\nNr:Long\n"
      "#table USysRibbons\nRibbonName:Text(10)\na\n"
      "#linked\tFremd\n"
      "#query Alle\n1\t1\t\\N\t\\N\t\\N\n6\t0\tNr\t\\N\t\\N\n5\t0\t\\N\tKunden\t\\N\n"
      "#query Beide\n1\t9\t\\N\t\\N\t\\N\n"
      "#query Kreuz\n1\t6\t\\N\t\\N\t\\N\n"
      "#query Neu\n1\t2\t\\N\t\\N\t\\N\n"
      "#query Weg\n1\t5\t\\N\t\\N\t\\N\n2\t4\t\\N\tBis\t\\N\n"
      "#query Ohne\n#flags 48\n5\t0\t\\N\tKunden\t\\N\n",
      dir.File("list.mdb"));
  const ProgramResult r = RunTablorn({"--type=Tables", "list.mdb"}, "C", dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(CrLfLines(r.out), (std::vector<std::string>{
                                  "table\tKunden\t3", "table\tLeer\t0", "linked\tFremd\t", "query\tAlle\tselect",
                                  "query\tBeide\tunion", "query\tKreuz\tcrosstab", "query\tNeu\taction (make table)",
                                  "query\tWeg\taction (delete), parameters", "query\tOhne\taction (update)", ""}));
}

}  // namespace
}  // namespace tablorn::test
