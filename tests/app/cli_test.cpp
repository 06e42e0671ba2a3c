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

// The help text as the golden file holds it, with the values filled in.
std::string ExpectedHelp(bool verbose, const HelpValues& v) {
  std::string text = test::ReadFile(std::string(TABLORN_GOLDEN_DIR) + (verbose ? "/help_verbose.txt" : "/help_short.txt"));
  EXPECT_FALSE(text.empty()) << "golden help file missing";
  const std::pair<const char*, const std::string*> values[] = {
      {"{output}", &v.output}, {"{driver}", &v.driver}, {"{config}", &v.config}, {"{mod}", &v.mod},
      {"{user}", &v.user},     {"{mask}", &v.mask},     {"{mdb}", &v.mdb},       {"{ts}", &v.ts},
      {"{projid}", &v.projid}};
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
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(tablorn v0\.8  start:\d{1,2}/\d{1,2}/\d{2}( \d{1,2}:\d{2}:\d{2})?)")))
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
    EXPECT_EQ(r.out, ExpectedHelp(c.verbose, v));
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
