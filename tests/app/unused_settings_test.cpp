// Settings that reach no export are named: per-export options of a command
// line that runs no export of its own, per-export keys of a section without
// a statement, and INSERT output without a table name. End to end on a file
// written by mkmdb.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

using Lines = std::vector<std::string>;

const char* const kShop =
    "#table Kunden\n"
    "Id:Long\tName:Text(20)\tAktiv:YesNo\tNotiz:Text(20)\n"
    "1\tAnna\tyes\t\n"
    "2\tEva\tno\tx\n";

const char* const kSql = "SELECT Id, Aktiv, Notiz FROM Kunden";

// The statements of kSql into table k, Yes/No as texts, empty texts as "".
const char* const kPlainInsert =
    "# --2  # SELECT Id, Aktiv, Notiz FROM Kunden\r\n"
    "INSERT into k (Id,Aktiv,Notiz) VALUES \r\n (1,TRUE,\"\"),\r\n (2,FALSE,\"x\");\r\n";

std::string CommandLineLeftover(const std::string& name) {
  return "Warning: option \"" + name +
         "\" applies to no export: the command line runs no export of its own (that needs --sql and a database on "
         "it), and per-export options do not carry over to the sections of the config-file";
}

std::string SectionLeftover(const std::string& section, const std::string& name) {
  return "Warning: section [" + section + "]: option \"" + name +
         "\" applies to no export: the section has no statement (Sql=), and per-export options do not carry over "
         "to the sections after it";
}

std::string NoStatement(const std::string& section) {
  return "Warning: section [" + section + "] has no statement (Sql=), so nothing is exported for it";
}

class UnusedSettings : public ::testing::Test {
 protected:
  void SetUp() override { WriteMdb(kShop, dir_.File("shop.mdb")); }
  ProgramResult Run(const std::vector<std::string>& args) { return RunTablorn(args, "C", dir_.Path()); }
  void Config(const std::string& text) { WriteFile(dir_.File("run.ini"), text); }

  TempDir dir_;
};

TEST_F(UnusedSettings, PerExportOptionsOfACommandLineWithoutItsOwnExportAreNamed) {
  Config("[Database]\nFile=shop.mdb\nType=INSERT\n[Kunden]\nSql=" + std::string(kSql) + "\nTable=k\n");
  const struct {
    std::vector<std::string> args;
    Lines warnings;
  } cases[] = {
      // The case: no statement on the command line.
      {{"--booleans=*", "--null=Notiz"}, {CommandLineLeftover("booleans"), CommandLineLeftover("null")}},
      // A statement without a database on the command line is not run
      // either, although a section names the database later.
      {{"--sql=SELECT Name FROM Kunden", "--table=x"}, {CommandLineLeftover("sql"), CommandLineLeftover("table")}},
      // An empty statement is the reason, not a leftover; global options
      // reach every section; names as the user wrote them.
      {{"--sql=", "--Keys=Id", "-l0=Notiz", "--type=INSERT", "--mod=5", "--user=u", "--ts=x"},
       {CommandLineLeftover("Keys"), CommandLineLeftover("l0")}},
      {{"--type=INSERT"}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--config=run.ini");
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    Lines err = c.warnings;
    err.push_back(kSql);
    EXPECT_EQ(ErrLines(r), err) << c.args[0];
    // None of them changed the section's export.
    EXPECT_EQ(r.out, std::string(kPlainInsert) + "\r\n") << c.args[0];
  }
}

TEST_F(UnusedSettings, OptionsOfTheCommandLinesOwnExportAreUsedAndNotWarnedOf) {
  Config("[Kunden]\nSql=" + std::string(kSql) + "\nTable=k\n");
  const ProgramResult r = Run({"--config=run.ini", "--type=INSERT", "--sql=" + std::string(kSql), "--booleans=*",
                               "--null=*", "--table=k", "shop.mdb"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ErrLines(r), (Lines{kSql, kSql}));
  // The command line's export with its lists, then the section's without.
  EXPECT_EQ(r.out,
            "# --2  # SELECT Id, Aktiv, Notiz FROM Kunden\r\n"
            "INSERT into k (Id,Aktiv,Notiz) VALUES \r\n (1,1,NULL),\r\n (2,0,\"x\");\r\n" +
                std::string(kPlainInsert) + "\r\n");
}

TEST_F(UnusedSettings, PerExportKeysOfASectionWithoutAStatementAreNamed) {
  // The help's sample puts Null=* beside the global keys; a section of
  // global keys alone is warned of by no one.
  Config(
      "[Config]\nFile=shop.mdb\nNull=*\nType=INSERT\nBooleans=Aktiv\n"
      "[Globals only]\nUser=admin\n"
      "[Lists]\nFields=Id\nSql=\n"
      "[Kunden]\nSql=" +
      std::string(kSql) + "\nTable=k\n");
  const ProgramResult r = Run({"--config=run.ini"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ErrLines(r),
            (Lines{NoStatement("Config"), SectionLeftover("Config", "Null"), SectionLeftover("Config", "Booleans"),
                   NoStatement("Lists"), SectionLeftover("Lists", "Fields"), kSql}));
  EXPECT_EQ(r.out, std::string(kPlainInsert) + "\r\n");
}

TEST_F(UnusedSettings, InsertOutputWithoutATableNamesThePlaceholder) {
  const std::string warning =
      "Warning: INSERT statements without a table name (--table=name): they insert into xtablex";
  const struct {
    std::vector<std::string> args;
    bool warned;
  } cases[] = {
      {{"--type=INSERT"}, true},
      {{"--type=insert ignore"}, true},
      {{"--type=Insert Duplicate", "--keys=Id"}, true},
      {{"--type=TAB/INSERT"}, true},
      {{"--type=INSERT", "--table=kunden"}, false},
      // Given, even as the placeholder's own name.
      {{"--type=INSERT", "--table=xtablex"}, false},
      {{"--type=TAB"}, false},
      {{"--type=APPEND INSERT"}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--sql=SELECT Id FROM Kunden", "shop.mdb"});
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << c.args[0] << r.err;
    Lines err = {"SELECT Id FROM Kunden"};
    if (c.warned) err.push_back(warning);
    EXPECT_EQ(ErrLines(r), err) << c.args[0];
  }

  // In a section: the table of the command line does not reach it.
  Config("[A]\nFile=shop.mdb\nType=INSERT\nSql=SELECT Id FROM Kunden\n[B]\nSql=SELECT Id FROM Kunden\nTable=k\n");
  const ProgramResult r = Run({"--config=run.ini", "--table=t"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ErrLines(r),
            (Lines{CommandLineLeftover("table"), "SELECT Id FROM Kunden",
                   "Warning: section [A]: INSERT statements without a table name (Table=name): they insert into "
                   "xtablex",
                   "SELECT Id FROM Kunden"}));
  EXPECT_EQ(r.out,
            "# --2  # SELECT Id FROM Kunden\r\nINSERT into xtablex (Id) VALUES \r\n (1),\r\n (2);\r\n"
            "# --2  # SELECT Id FROM Kunden\r\nINSERT into k (Id) VALUES \r\n (1),\r\n (2);\r\n\r\n");
}

}  // namespace
}  // namespace tablorn::test
