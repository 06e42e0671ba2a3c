// The program as a user runs it: standard output, standard error and the
// exit code, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// The help text as the golden file holds it, with the values filled in.
std::string ExpectedHelp(bool verbose, const HelpValues& v) {
  std::string text =
      test::ReadFile(std::string(TABLORN_GOLDEN_DIR) + (verbose ? "/help_verbose.txt" : "/help_short.txt"));
  EXPECT_FALSE(text.empty()) << "golden help file missing";
  const std::pair<const char*, const std::string*> values[] = {
      {"{output}", &v.output}, {"{driver}", &v.driver}, {"{config}", &v.config},
      {"{mod}", &v.mod},       {"{user}", &v.user},     {"{mask}", &v.mask},
      {"{mdb}", &v.mdb},       {"{ts}", &v.ts},         {"{projid}", &v.projid}};
  for (const auto& [placeholder, value] : values) {
    const std::string key = placeholder;
    for (size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value->size()) {
      text.replace(at, key.size(), *value);
    }
  }
  return text;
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
  EXPECT_TRUE(
      std::regex_match(line, std::regex(R"(tablorn v0\.8  start:\d{1,2}/\d{1,2}/\d{2}( \d{1,2}:\d{2}:\d{2})?)")))
      << line;
}

TEST(Help, WithoutArgumentsTheBannerAndShortHelpGoToStandardOutput) {
  const ProgramResult r = RunTablorn({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "");
  HelpValues v;
  v.ts = TodayText(r.out);
  EXPECT_EQ(r.out, "tablorn v0.8\r\n" + ExpectedHelp(false, v));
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
       With({{&HelpValues::user, "admin"}, {&HelpValues::mask, "***"}})},
      // The mask does not tell the password's length.
      {{"--password=x", "-?"}, false, With({{&HelpValues::mask, "***"}})},
      {{"--password=" + std::string(40, 'p'), "-?"}, false, With({{&HelpValues::mask, "***"}})},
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
    EXPECT_EQ(r.out, ExpectedHelp(c.verbose, v));
  }
}

TEST(Help, MinusHIsNoHelpOption) {
  // The run goes on, and finds nothing to export.
  const ProgramResult r = RunTablorn({"-h"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error: nothing to export: no SQL statement"), std::string::npos) << r.err;
}

TEST(Run, ARunThatExportsNothingIsAnErrorAndWritesNothing) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--type=APPEND", "db.mdb"},
       "Error: nothing to export: no SQL statement, neither on the command line (--sql) nor in a section of a "
       "config-file (Sql=); nothing is written"},
      {{"--sql=SELECT 1", "--type=APPEND"},
       "Error: nothing to export: no database file is given (--file, a bare argument, or File= in a config-file); "
       "nothing is written"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = RunTablorn(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err;
    ExpectBannerWithStartTime(err[0]);
    EXPECT_EQ(err[3], c.message);
  }
}

TEST(Run, StatementsPastTheSizeLimitAreAnErrorWithoutTheirMemory) {
  // 100,000 bytes put in place ten times is the limit; once more is past it.
  const std::string ts = "--ts=" + std::string(100000, 't');
  std::string tenTimes;
  for (int i = 0; i < 10; ++i) tenTimes += "%timestamp";
  const ProgramResult atLimit = RunTablorn({ts, "--sql=" + tenTimes, "--type=APPEND", "db.mdb"});
  EXPECT_EQ(atLimit.exitCode, 0);
  EXPECT_EQ(atLimit.out.size(), 3 + 1000000 + 2 + 2);

  // 100,000 bytes in 7,000 places would be 700 MB.
  std::string many;
  for (int i = 0; i < 7000; ++i) many += "%timestamp%projid";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{ts, "--sql=" + tenTimes + "x"}, std::vector<std::string>{ts, "--sql=" + many},
        std::vector<std::string>{"--pid=" + std::string(100000, 'p'), "--sql=" + many}}) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--type=APPEND", "db.mdb"});
    const ProgramResult r = RunTablorn(all);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 4u);
    EXPECT_TRUE(err[3].starts_with("Error: the SQL statement beginning \"")) << err[3];
    EXPECT_TRUE(err[3].ends_with("\" is longer than 1000000 bytes with %timestamp and %projid replaced")) << err[3];
  }
}

TEST(Run, AnUnknownOptionIsWarnedOfWithTheNearestNames) {
  const struct {
    std::string arg;
    std::string warning;
  } cases[] = {
      {"--ouput=x.sql", "unknown option \"ouput\" ignored; did you mean \"output\"?"},
      {"--tpye=TAB", "unknown option \"tpye\" ignored; did you mean \"type\"?"},
      {"/Tabel=t", "unknown option \"Tabel\" ignored; did you mean \"table\"?"},
      {"--booleens=*", "unknown option \"booleens\" ignored; did you mean \"booleans\"?"},
      {"--timestmp=x", "unknown option \"timestmp\" ignored; did you mean \"timestamp\"?"},
      {"--confg=x.ini", "unknown option \"confg\" ignored; did you mean \"config\"?"},
      // One name per option, options in the order of the help.
      {"--kes=Id", "unknown option \"kes\" ignored; did you mean \"key\"?"},
      {"--fiel=x", "unknown option \"fiel\" ignored; did you mean \"file\" or \"field\"?"},
      {"--usr=x", "unknown option \"usr\" ignored; did you mean \"user\"?"},
      // Nothing near enough.
      {"-h", "unknown option \"h\" ignored"},
      {"--sq=x", "unknown option \"sq\" ignored"},
      {"--tablename=x", "unknown option \"tablename\" ignored"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = RunTablorn({c.arg, "--type=APPEND", "--sql=S", "x.mdb"});
    // A warning only: the output goes where it went.
    EXPECT_EQ(r.exitCode, 0) << c.arg;
    EXPECT_EQ(r.out, "#\r\nS\r\n\r\n") << c.arg;
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 3u) << r.err;
    EXPECT_EQ(err[1], "Warning: " + c.warning);
    EXPECT_EQ(err[2], "S");
  }
}

TEST(Run, AppendCopiesTheStatementWithoutTouchingTheDatabase) {
  const ProgramResult r =
      RunTablorn({"--sql=SELECT * FROM [K\xC3\xBCnden] WHERE a=\"x\"", "--type=APPEND", "missing.mdb"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "#\r\nSELECT * FROM [K\xC3\xBCnden] WHERE a=\"x\"\r\n\r\n");
  const std::vector<std::string> err = CrLfLines(r.err);
  ASSERT_EQ(err.size(), 2u);
  ExpectBannerWithStartTime(err[0]);
  EXPECT_EQ(err[1], "SELECT * FROM [K\xC3\xBCnden] WHERE a=\"x\"");
}

TEST(Run, MissingConfigFileIsAnErrorReport) {
  test::TempDir dir;
  for (const std::string& path : {dir.File("nope.ini"), dir.Path()}) {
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

TEST(Run, ADatabaseThatIsNoRegularFileIsRefusedBeforeAnyRouteOpensIt) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo.mdb").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.File("fifo.mdb"), dir.File("link.mdb"));
  const struct {
    std::string database;
    std::string what;
  } databases[] = {
      {dir.File("fifo.mdb"), "a FIFO"},  // without a writer: opening it would wait
      {dir.File("link.mdb"), "a FIFO"},
      {"/dev/zero", "a character device"},
      {dir.Path(), "a directory"},
  };
  // The built-in engine, the whole-database readers and the ODBC route.
  const std::vector<std::string> routes[] = {
      {"--sql=SELECT 1"}, {"--type=DUMP"}, {"--type=TABLES"}, {"--sql=SELECT 1", "--driver=MDBTools Access Driver"}};
  for (const auto& d : databases) {
    for (const std::vector<std::string>& route : routes) {
      std::vector<std::string> args = {"10", TABLORN_EXE, "--file=" + d.database};
      args.insert(args.end(), route.begin(), route.end());
      const ProgramResult r = test::RunProgram("/usr/bin/timeout", args, kEnv);
      EXPECT_EQ(r.exitCode, 2) << d.database << " " << route[0];
      EXPECT_EQ(r.out, "");
      const std::vector<std::string> err = CrLfLines(r.err);
      ASSERT_EQ(err.size(), 5u) << r.err;
      EXPECT_EQ(err[4],
                "Error: the database \"" + d.database + "\" is " + d.what + ", not a regular file; nothing is written");
    }
  }
}

TEST(Run, APasswordOptionWithoutEqualsStopsTheRunBeforeItsValueIsShown) {
  for (const char* option : {"--password", "-p", "/pwd", "--PASSWORD"}) {
    const ProgramResult r = RunTablorn({"--sql=SELECT 1", option, "S3cr3tPW"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("S3cr3tPW"), std::string::npos) << r.err;
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 3u) << r.err;
    EXPECT_EQ(err[2], "Error: option \"" + std::string(option) +
                          "\" has no value; write it as --password=value (the argument after it is not read as its "
                          "value)");
  }
}

TEST(Run, ProgramNameComesFromTheRunningFile) {
  test::TempDir dir;
  const std::string copy = dir.File("exporter.bin");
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
