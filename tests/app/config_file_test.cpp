// Runs driven by a configuration file: one export per section, global
// settings carried from section to section.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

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

// Runs under a time limit, so that a run that waits on a FIFO fails the
// test instead of stopping it.
ProgramResult RunBounded(std::vector<std::string> args, const std::string& directory = "") {
  args.insert(args.begin(), {"10", TABLORN_EXE});
  return test::RunProgram("/usr/bin/timeout", args, kEnv, directory);
}

TEST(ConfigFile, AFileThatIsNoRegularFileOrTooLargeIsRefusedBeforeItIsRead) {
  test::TempDir dir;
  const std::string socketPath = dir.File("socket.ini");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.File("fifo.ini"), dir.File("link.ini"));
  // 60 MB of comment lines; and one byte past the limit.
  std::string comments = "[A]\n";
  while (comments.size() < 60000000) comments += ";c\n";
  test::WriteFile(dir.File("comments.ini"), comments);
  test::WriteFile(dir.File("limit.ini"), "[A]\nSql=S\n" + std::string(8388608 - 10 + 1, ';'));
  const struct {
    std::string path;
    std::string what;
  } cases[] = {
      {socketPath, "is a socket, not a regular file"},
      {dir.File("fifo.ini"), "is a FIFO, not a regular file"},  // without a writer
      {dir.File("link.ini"), "is a FIFO, not a regular file"},
      {"/dev/zero", "is a character device, not a regular file"},
      {dir.File("comments.ini"), "is larger than 8388608 bytes (8 MiB), the limit of a configuration file"},
      {dir.File("limit.ini"), "is larger than 8388608 bytes (8 MiB), the limit of a configuration file"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = RunBounded({"--config=" + c.path, "--type=APPEND", "db.mdb"});
    EXPECT_EQ(r.exitCode, 2) << c.path;
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> err = CrLfLines(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[3], "Error: the config-file \"" + c.path + "\" " + c.what + "; nothing is written");
  }
  ::close(fd);
}

TEST(ConfigFile, AFileAtTheLimitRuns) {
  test::TempDir dir;
  std::string text = "[A]\nSql=S\n";
  while (text.size() < 8388608 - 3) text += ";c\n";
  text.resize(8388608, ';');
  const ProgramResult r = RunBounded({"--config=" + dir.Write("limit.ini", text), "--type=APPEND", "db.mdb"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "#\r\nS\r\n\r\n");
}

// `ascii` as UTF-16 of one byte order, with its byte order mark.
std::string Utf16(const std::string& ascii, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) out += little ? std::string{c, '\0'} : std::string{'\0', c};
  return out;
}

TEST(ConfigFile, AUtf16FileIsReadAsTheSameTextInTheLocalesCharacterSet) {
  // "Unicode" as editors on Windows save it; U+00E4 in the statement.
  const std::string config = "[A]\r\nSql=S1 \xE4\r\nFile=db.mdb\r\nType=APPEND\r\n";
  const std::map<std::string, std::string> utf8 = {{"LC_ALL", "C.UTF-8"}, {"ODBCSYSINI", "/nonexistent"}};
  for (bool little : {true, false}) {
    test::TempDir dir;
    std::string text = Utf16(config, little);
    const ProgramResult r = test::RunProgram(TABLORN_EXE, {"--config=" + dir.Write("u.ini", text)}, utf8);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "#\r\nS1 \xC3\xA4\r\n\r\n") << little;
  }
}

TEST(ConfigFile, NoWarningShowsAPassword) {
  // A password written without "=", on a line of its own, in a name, or as
  // a section name; the password itself comes in a later section.
  const ProgramResult r = RunWithConfig(
      "[A]\nPassword S3cr3tPW\npwd: S3cr3tPW\nPassword S3cr3tPW=x\nS3cr3tPW\nSql=S\n"
      "[B]\nPassword=S3cr3tPW\n[S3cr3tPW]\nSql=T\n",
      {"--type=APPEND", "db.mdb"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("S3cr3tPW"), std::string::npos) << r.err;
  EXPECT_EQ(Echoes(r), (std::vector<std::string>{
                           "Warning: section [A]: \"Password ...\" ignored: not an option (name=value); write it as "
                           "Password=value",
                           "Warning: section [A]: \"pwd ...\" ignored: not an option (name=value); write it as "
                           "pwd=value",
                           "Warning: section [A]: unknown option \"Password ...\" ignored; write it as Password=value",
                           "Warning: section [A]: \"***\" ignored: not an option (name=value)",
                           "S",
                           "T",
                       }));
}

}  // namespace
}  // namespace tablorn
