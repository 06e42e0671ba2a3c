// Runs driven by a configuration file: one export per section, global
// settings carried from section to section.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "support/run_program.h"

namespace tablorn {
namespace {

using test::CrLfLines;
using test::ProgramResult;

const std::map<std::string, std::string> kEnv = {{"LC_ALL", "C"}, {"ODBCSYSINI", "/nonexistent"}};

ProgramResult RunWithConfig(const std::string& config, std::vector<std::string> args = {}) {
  test::TempDir dir;
  test::WriteFile(dir.File("run.ini"), config);
  args.insert(args.begin(), "--config=" + dir.File("run.ini"));
  return test::RunProgram(TABLORN_EXE, args, kEnv, dir.Path());
}

// The SQL echo lines of standard error (everything after the banner).
std::vector<std::string> Echoes(const ProgramResult& r) {
  std::vector<std::string> lines = CrLfLines(r.err);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

TEST(ConfigFile, CommandLineExportThenOneExportPerSection) {
  const ProgramResult r =
      RunWithConfig("[One]\nSql=S1\n[Two]\nSql=S2\n[Three]\nSql=S3\n", {"--type=APPEND", "--sql=S0", "db.mdb"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "#\r\nS0\r\n#\r\nS1\r\n#\r\nS2\r\n#\r\nS3\r\n\r\n");
  EXPECT_EQ(Echoes(r), (std::vector<std::string>{"S0", "S1", "S2", "S3"}));
}

TEST(ConfigFile, WithoutSectionsOnlyTheCommandLineExportRuns) {
  const ProgramResult r = RunWithConfig("; nothing here\nSql=ignored\n", {"--type=APPEND", "--sql=S0", "db.mdb"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "#\r\nS0\r\n\r\n");
}

TEST(ConfigFile, GlobalSettingsCarryOverPerExportSettingsDoNot) {
  const ProgramResult r = RunWithConfig(
      "# CONFIG FILE FORMAT: lines before the first section are dropped\n"
      "[Config]\nFile=db.mdb\nOutput=out.txt\nType=APPEND\nts=2015-12-24\nSql=\"first %timestamp\"\n"
      "[Tables only]\nTable=t\n"
      "[Export]\nSql='second %timestamp %projid'\nPid=7\n"
      "[Again]\nSql=third %projid\n"
      "[config]\nType=TAB\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  // [config] repeats the keys of [Config], so the fifth export runs "first"
  // again; a warning says so before the first export.
  std::vector<std::string> echoes = Echoes(r);
  ASSERT_FALSE(echoes.empty());
  EXPECT_TRUE(echoes[0].starts_with("Warning: config-file /")) << echoes[0];
  EXPECT_TRUE(
      echoes[0].ends_with("/run.ini: section [config] of line 15 repeats the name of [Config] of line 2; its "
                          "keys are not run, those of line 2 are run again"))
      << echoes[0];
  echoes.erase(echoes.begin());
  EXPECT_EQ(echoes, (std::vector<std::string>{
                        "first 2015-12-24",
                        "Warning: section [Tables only] has no statement (Sql=), so nothing is exported for it",
                        "Warning: section [Tables only]: option \"Table\" applies to no export: the section has no "
                        "statement (Sql=), and per-export options do not carry over to the sections after it",
                        "second 2015-12-24 ", "third 7", "first 2015-12-24", "Output to: out.txt"}));
}

TEST(ConfigFile, HelpInASectionEndsTheRunWithoutOutput) {
  const ProgramResult r = RunWithConfig("[A]\nSql=S1\nOutput=out.txt\n[B]\nhelp=1\n", {"--type=APPEND", "db.mdb"});
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> out = CrLfLines(r.out);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[0], "Usage: tablorn [options ...] database.mdb");
  EXPECT_EQ(out[2], " -o|--output: outputfile default stdout: \"out.txt\"");
  EXPECT_EQ(out[3], " -d|--driver: odbc driver to use: \"Microsoft Access Driver (*.mdb, *.accdb)\"");
}

TEST(ConfigFile, UnopenableFileIsAnUnexpectedFailure) {
  test::TempDir dir;
  const std::string path = dir.File("socket.ini");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const ProgramResult r = test::RunProgram(TABLORN_EXE, {"--config=" + path, "--sql=S", "db.mdb"}, kEnv);
  ::close(fd);
  EXPECT_EQ(r.exitCode, 2);
  const std::string report =
      "Exception at DoRun: FileOpenError:\nUnable to open file \"" + path + "\": No such device or address.\r\n";
  EXPECT_EQ(r.out, report);
  EXPECT_TRUE(r.err.ends_with(report)) << r.err;
}

}  // namespace
}  // namespace tablorn
