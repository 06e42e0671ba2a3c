// The final write: the output file is replaced whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/run_program.h"

namespace tablorn {
namespace {

using test::CrLfLines;
using test::ProgramResult;

const std::map<std::string, std::string> kEnv = {{"LC_ALL", "C"}, {"ODBCSYSINI", "/nonexistent"}};

ProgramResult Append(const std::string& output, const std::string& sql = "SELECT 1") {
  return test::RunProgram(TABLORN_EXE, {"--type=APPEND", "--sql=" + sql, "--output=" + output, "x.mdb"}, kEnv);
}

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFile, ReplacesThePreviousFileWithTheBufferText) {
  test::TempDir dir;
  const std::string path = dir.File("out.sql");
  test::WriteFile(path, "previous content that is longer than the new one\r\n");
  const ProgramResult r = Append(path);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::ReadFile(path), "#\r\nSELECT 1\r\n");
  const std::vector<std::string> err = CrLfLines(r.err);
  ASSERT_EQ(err.size(), 3u);
  EXPECT_EQ(err[1], "SELECT 1");
  EXPECT_EQ(err[2], "Output to: " + path);
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"out.sql"});

  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(OutputFile, RelativePathIsWrittenInTheWorkingDirectory) {
  test::TempDir dir;
  const ProgramResult r = test::RunProgram(TABLORN_EXE, {"--type=APPEND", "--sql=S", "-o=rel.txt", "x.mdb"}, kEnv,
                                           dir.Path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(test::ReadFile(dir.File("rel.txt")), "#\r\nS\r\n");
}

TEST(OutputFile, EmptyBufferGivesAnEmptyFile) {
  test::TempDir dir;
  const std::string path = dir.File("empty.txt");
  test::WriteFile(path, "old");
  const ProgramResult r = test::RunProgram(TABLORN_EXE, {"--sql=S", "-o=" + path}, kEnv);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(test::ReadFile(path), "");
}

TEST(OutputFile, UncreatableFileIsAnUnexpectedFailureWithExitCodeTwo) {
  test::TempDir dir;
  for (const std::string& path : {dir.File("missing/out.txt"), dir.Path()}) {
    const ProgramResult r = Append(path);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "Exception at DoRun: FileCreateError:\nUnable to create file \"" + path + "\".\r\n");
    EXPECT_EQ(r.err.find("Output to:"), std::string::npos);
  }
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{});
}

TEST(OutputFile, DevicesAreWrittenInPlaceNeverReplaced) {
  const ProgramResult r = Append("/dev/null");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("Output to: /dev/null\r\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(OutputFile, FullDeviceIsAWriteFailure) {
  const ProgramResult r = Append("/dev/full");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "Exception at DoRun: FileWriteError:\nUnable to write file \"/dev/full\".\r\n");
  EXPECT_EQ(r.err.find("Output to:"), std::string::npos);
}

TEST(OutputFile, FailedWriteLeavesThePreviousFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir.File("out.sql");
  test::WriteFile(path, "previous\r\n");
  // A file size limit of 1 KB makes the write fail like a full disk.
  const std::string sql = "SELECT '" + std::string(4000, 'x') + "'";
  const ProgramResult r = test::RunProgram(
      "/bin/bash",
      {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", TABLORN_EXE, "--type=APPEND", "--sql=" + sql,
       "--output=" + path, "x.mdb"},
      kEnv);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "Exception at DoRun: FileWriteError:\nUnable to write file \"" + path + "\".\r\n");
  EXPECT_EQ(test::ReadFile(path), "previous\r\n");
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"out.sql"});
}

TEST(StandardOutput, FailedWriteIsNotASuccess) {
  const ProgramResult r = test::RunProgram(
      "/bin/bash", {"-c", "exec \"$0\" \"$@\" >/dev/full", TABLORN_EXE, "--type=APPEND", "--sql=S", "x.mdb"}, kEnv);
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace tablorn
