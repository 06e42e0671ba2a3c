// The program as a user runs it: standard output, standard error and the
// exit code, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/run_program.h"

namespace tablorn {
namespace {

using test::CrLfLines;
using test::ProgramResult;

const std::map<std::string, std::string> kEnv = {{"LC_ALL", "C"}, {"ODBCSYSINI", "/nonexistent"}};

ProgramResult RunTablorn(const std::vector<std::string>& args) { return test::RunProgram(TABLORN_EXE, args, kEnv); }

struct HelpValues {
  std::string output, driver = "Microsoft Access Driver (*.mdb, *.accdb)", config, mod = "1000", user, mask, mdb, ts,
                      projid;
};

using Setting = std::pair<std::string HelpValues::*, std::string>;

HelpValues With(std::initializer_list<Setting> settings) {
  HelpValues v;
  for (const auto& [member, value] : settings) v.*member = value;
  return v;
}

std::vector<std::string> ExpectedHelp(bool verbose, const HelpValues& v) {
  std::vector<std::string> lines = {"Usage: tablorn [options ...] database.mdb", "Where options include:"};
  const auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
  const auto addVerbose = [&](std::string line) {
    if (verbose) add(std::move(line));
  };
  if (!verbose) add(" --help: more help");
  add(" -o|--output: outputfile default stdout: \"" + v.output + "\"");
  add(" -d|--driver: odbc driver to use: \"" + v.driver + "\"");
  add(" -c|--config: use a config file: \"" + v.config + "\"");
  addVerbose("   --config=filename\t[Sections]type=INSERT...");
  add(" -ty|--type: type of output");
  addVerbose("   --type=TAB\tfields as text with field separator TAB");
  addVerbose("   --type=TABHEAD\tfieldnames as row 1");
  addVerbose("   --type=INSERT\tfields/fieldnames as SQL INSERT statements");
  addVerbose("   --type=INSERTIGNore\tINSERT ignore statements");
  addVerbose("   --type=INSERTDUPLicate\tINSERT ... ON DUPLICATE KEY UPDATE statements");
  addVerbose("   --type=APPEND\tjust append your SQL statement");
  addVerbose(" -m|--mod: set number of insert rows before new sql:" + v.mod);
  add(" -null|--empty-null: replace empty \"\" cols with NULL");
  addVerbose("   --null=nr,name or -null=*");
  add(" -u|--user: access database username: \"" + v.user + "\"");
  addVerbose("   --user=username\ttry to connect to the database with this username");
  add(" -p|--password: access database with password: \"" + v.mask + "\"");
  addVerbose("   --password=password\ttry to connect to the database with this password");
  add(" -i|--file|--mdb: use this access database file: \"" + v.mdb + "\"");
  addVerbose("   --file=db.mdb\ttry to connect to this database, default param");
  add(" --ts|--timestamp: can be accessed in sql statements with %timestamp: \"" + v.ts + "\"");
  addVerbose("   --timestamp=2015-12-24\tuse correct timestamp format for your database");
  add("");
  add(" -s|--sql: the sql statement to run on the access database");
  addVerbose("   --sql=\"SELECT * FROM Table1;\"");
  add(" -t|--table: use this table name for the sql-export");
  addVerbose("   --table=TABLE1");
  add(" -f|--fields: only export fields include in this list");
  addVerbose("   --fields=id,nr,name,col3,col4");
  addVerbose("   --fields=1,3-6,9,13-16");
  add(" -k|--keys: for ON DUPLICATE KEY UPDATE exclude these keys");
  addVerbose("   --keys=id");
  add(" -l0|--length0: only export row when this field(s) have content");
  addVerbose("   --length0=number,name");
  addVerbose(" --booleans: set fields to convert from True/False to 1/0");
  addVerbose("***");
  addVerbose(" --projid: set projid field to value: \"" + v.projid + "\"");
  addVerbose("   --projid=123");
  addVerbose(" --nr12: set number field max length 12");
  for (const char* line :
       {"###", "# CONFIG FILE FORMAT (as windows .ini file / sections unique but not used)",
        "#   User,Password,File,Output is \"global\", can be set on command line, prio 1",
        "#   Sql,Table,Fields,Keys must be defined for each table", "#", "[Config]", "User=admin", "Password=hzv",
        "Null=*", "File=c:\\path\\db.mdb", "Output=c:\\path\\db.sql", "[Export1]", "Type=INSERT IGNORE",
        "Sql=SELECT * FROM table1 inner join table2 on (table2.id=table1.id);", "Table=Table12",
        "Fields=id,nr,name,col2,col3,col4", "Length0=nr,name", "Keys=id", "[Export2]", "Type=INSERT DUPLICATE",
        "Sql=SELECT * FROM table3 WHERE timestamp>\"%timestamp\";", "Table=Table3", "Fields=id,col8,col9,col12",
        "Keys=id"}) {
    addVerbose(line);
  }
  return lines;
}

// The default timestamp: today's date in the C locale's short date picture.
std::string TodayText(const std::string& help) {
  std::smatch m;
  const std::regex ts("%timestamp: \"([^\"]*)\"");
  EXPECT_TRUE(std::regex_search(help, m, ts));
  EXPECT_TRUE(std::regex_match(m[1].str(), std::regex(R"(\d{1,2}/\d{1,2}/\d{2})"))) << m[1];
  return m[1];
}

void ExpectBannerWithStartTime(const std::string& line) {
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(tablorn v0\.8  start:\d{1,2}/\d{1,2}/\d{2}( \d{1,2}:\d{2}:\d{2})?)")))
      << line;
}

TEST(Help, WithoutArgumentsTheBannerAndShortHelpGoToStandardOutput) {
  const ProgramResult r = RunTablorn({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = CrLfLines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "tablorn v0.8");
  lines.erase(lines.begin());
  HelpValues v;
  v.ts = TodayText(r.out);
  EXPECT_EQ(lines, ExpectedHelp(false, v));
}

TEST(Help, OptionsChooseShortOrVerboseHelpAndShowTheSettingsGivenSoFar) {
  const struct {
    std::vector<std::string> args;
    bool verbose;
    HelpValues values;
  } cases[] = {
      {{"-?"}, false, With({})},
      {{"--help"}, true, With({})},
      {{"/HELP"}, true, With({})},
      {{"--verbose", "-?"}, true, With({})},
      {{"-?", "--verbose"}, false, With({})},
      {{"--output=x.txt", "-?"}, false, With({{&HelpValues::output, "x.txt"}})},
      {{"-?", "--output=x.txt"}, false, With({})},
      {{"--password=s3cr\xC3\xA9t", "--user=admin", "-?"},
       false,
       With({{&HelpValues::user, "admin"}, {&HelpValues::mask, "*******"}})},
      {{"--mod=500", "--help"}, true, With({{&HelpValues::mod, "500"}})},
      {{"--mod=-7", "--driver=SQLite3", "-c=my.ini", "db.mdb", "--pid=12", "--help"},
       true,
       With({{&HelpValues::driver, "SQLite3"},
             {&HelpValues::config, "my.ini"},
             {&HelpValues::mod, "-7"},
             {&HelpValues::mdb, "db.mdb"},
             {&HelpValues::projid, "12"}})},
      {{"--ts=2015-12-24", "-?"}, false, With({{&HelpValues::ts, "2015-12-24"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProgramResult r = RunTablorn(c.args);
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 1u);
    ExpectBannerWithStartTime(err[0]);
    HelpValues v = c.values;
    if (v.ts.empty()) v.ts = TodayText(r.out);
    EXPECT_EQ(CrLfLines(r.out), ExpectedHelp(c.verbose, v));
  }
}

TEST(Help, MinusHIsNoHelpOption) {
  const ProgramResult r = RunTablorn({"-h"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "\r\n");
}

TEST(Run, WithoutDatabasePathNothingIsExported) {
  const ProgramResult r = RunTablorn({"--sql=SELECT 1", "--type=APPEND"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "\r\n");
  const std::vector<std::string> err = CrLfLines(r.err);
  ASSERT_EQ(err.size(), 1u);
  ExpectBannerWithStartTime(err[0]);
}

TEST(Run, AppendCopiesTheStatementWithoutTouchingTheDatabase) {
  const ProgramResult r = RunTablorn({"--sql=SELECT * FROM [K\xC3\xBCnden] WHERE a=\"x\"", "--type=APPEND", "missing.mdb"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "#\r\nSELECT * FROM [K\xC3\xBCnden] WHERE a=\"x\"\r\n\r\n");
  const std::vector<std::string> err = CrLfLines(r.err);
  ASSERT_EQ(err.size(), 2u);
  ExpectBannerWithStartTime(err[0]);
  EXPECT_EQ(err[1], "SELECT * FROM [K\xC3\xBCnden] WHERE a=\"x\"");
}

TEST(Run, MissingConfigFileIsAnErrorReport) {
  test::TempDir dir;
  for (const std::string& path : {dir.file("nope.ini"), dir.path()}) {
    const ProgramResult r = RunTablorn({"--config=" + path, "db.mdb"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 4u);
    ExpectBannerWithStartTime(err[0]);
    EXPECT_EQ(err[1], "tablorn v0.8");
    EXPECT_EQ(err[2], "Syntax: tablorn [options] (database.mdb)  (help -? more --help)");
    EXPECT_EQ(err[3], "Error: missing config-file: " + path + " ?");
  }
}

TEST(Run, ProgramNameComesFromTheRunningFile) {
  test::TempDir dir;
  const std::string copy = dir.file("exporter.bin");
  std::filesystem::copy_file(TABLORN_EXE, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  const ProgramResult r = test::RunProgram(copy, {}, kEnv);
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> lines = CrLfLines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "exporter v0.8");
  EXPECT_EQ(lines[1], "Usage: exporter [options ...] database.mdb");
}

}  // namespace
}  // namespace tablorn
