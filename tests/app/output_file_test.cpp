// The final write: the output file is replaced whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_program.h"

namespace tablorn {
namespace {

using test::CrLfLines;
using test::ProgramResult;

const std::map<std::string, std::string> kEnv = {{"LC_ALL", "C"}, {"ODBCSYSINI", "/nonexistent"}};

ProgramResult Append(const std::string& output, const std::string& source = "--sql=SELECT 1") {
  return test::RunProgram(TABLORN_EXE, {"--type=APPEND", source, "--output=" + output, "x.mdb"}, kEnv);
}

// Two exports large enough that the output is spooled to a file first.
std::string WriteBigConfig(const test::TempDir& dir) {
  return dir.Write("big.ini", "[A]\nSql=" + std::string(600000, 'a') + "\n[B]\nSql=" + std::string(600000, 'b') + "\n");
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
  const ProgramResult r =
      test::RunProgram(TABLORN_EXE, {"--type=APPEND", "--sql=S", "-o=rel.txt", "x.mdb"}, kEnv, dir.Path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(test::ReadFile(dir.File("rel.txt")), "#\r\nS\r\n");
}

TEST(OutputFile, ARunThatExportsNothingKeepsThePreviousFile) {
  test::TempDir dir;
  const std::string path = dir.File("kept.txt");
  test::WriteFile(path, "old");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--sql=S", "-o=" + path}, std::vector<std::string>{"-o=" + path, "db.mdb"}}) {
    const ProgramResult r = test::RunProgram(TABLORN_EXE, args, kEnv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(test::ReadFile(path), "old");
  }
}

// The unexpected-failure report for a file, with the system's reason.
std::string Report(const std::string& kind, const std::string& what, const std::string& path,
                   const std::string& reason) {
  return "Exception at DoRun: " + kind + ":\nUnable to " + what + " file \"" + path + "\": " + reason + ".\r\n";
}

// The report goes to standard output, as it always did, and to standard
// error, where a script that keeps only that one finds it.
void ExpectReport(const ProgramResult& r, const std::string& report) {
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, report);
  EXPECT_TRUE(r.err.ends_with(report)) << r.err;
  EXPECT_EQ(r.err.find("Output to:"), std::string::npos) << r.err;
}

TEST(OutputFile, UncreatableFileIsAnUnexpectedFailureThatSaysWhy) {
  test::TempDir dir;
  test::WriteFile(dir.File("plain.txt"), "a file");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.File("missing/out.txt"), "No such file or directory"},
      {dir.Path(), "Is a directory"},
      {dir.File("plain.txt/out.txt"), "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ExpectReport(Append(c.path), Report("FileCreateError", "create", c.path, c.reason));
  }
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"plain.txt"});
}

TEST(OutputFile, ReadOnlyDirectoryIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "runs as root, which may write into a read-only directory";
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("ro"));
  const std::string path = dir.File("ro/out.sql");
  test::WriteFile(path, "previous");
  ASSERT_EQ(::chmod(dir.File("ro").c_str(), 0555), 0);
  const ProgramResult r = Append(path);
  ::chmod(dir.File("ro").c_str(), 0755);
  ExpectReport(r, Report("FileCreateError", "create", path, "Permission denied"));
  EXPECT_EQ(test::ReadFile(path), "previous");
  EXPECT_EQ(DirectoryEntries(dir.File("ro")), std::vector<std::string>{"out.sql"});
}

TEST(OutputFile, FullFileSystemIsNoSpace) {
  // A tiny tmpfs of its own, mounted in a user and mount namespace; the
  // script lists what the run left in it into a file outside.
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("fs"));
  const std::string mount = dir.File("fs");
  const std::vector<std::string> namespaces = {"--user", "--map-root-user", "--mount", "/bin/sh", "-c"};
  std::vector<std::string> probe = namespaces;
  probe.insert(probe.end(), {"mount -t tmpfs -o size=8k tmpfs \"$0\"", mount});
  const ProgramResult mounted = test::RunProgram("/usr/bin/unshare", probe, kEnv);
  if (mounted.exitCode != 0) GTEST_SKIP() << "no tmpfs can be mounted here: " << mounted.err;

  const std::string path = mount + "/out.sql";
  std::vector<std::string> args = namespaces;
  args.insert(args.end(), {"mount -t tmpfs -o size=8k tmpfs \"$0\" || exit 99; printf previous >\"$0/out.sql\"; "
                           "\"$@\"; rc=$?; { ls -A \"$0\"; cat \"$0/out.sql\"; } >\"$0.left\"; exit $rc",
                           mount, TABLORN_EXE, "--type=APPEND", "--sql=SELECT '" + std::string(64 * 1024, 'x') + "'",
                           "--output=" + path, "x.mdb"});
  const ProgramResult r = test::RunProgram("/usr/bin/unshare", args, kEnv);
  ExpectReport(r, Report("FileWriteError", "write", path, "No space left on device"));
  EXPECT_EQ(test::ReadFile(mount + ".left"), "out.sql\nprevious");
}

TEST(OutputFile, TheReportShowsOnceWhereBothStreamsAreOneFile) {
  test::TempDir dir;
  const std::string path = dir.File("missing/out.txt");
  const ProgramResult r = test::RunProgram(
      "/bin/bash",
      {"-c", "exec \"$0\" \"$@\" 2>&1", TABLORN_EXE, "--type=APPEND", "--sql=S", "--output=" + path, "x.mdb"}, kEnv);
  EXPECT_EQ(r.exitCode, 2);
  const std::string report = Report("FileCreateError", "create", path, "No such file or directory");
  EXPECT_TRUE(r.out.ends_with("\r\nS\r\n" + report)) << r.out;
  EXPECT_EQ(r.out.find(report), r.out.size() - report.size()) << r.out;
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
  ExpectReport(r, Report("FileWriteError", "write", "/dev/full", "No space left on device"));
}

TEST(OutputFile, FailedWriteLeavesThePreviousFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir.File("out.sql");
  test::WriteFile(path, "previous\r\n");
  // A file size limit of 1 KB makes the write fail like a full disk.
  const std::string sql = "SELECT '" + std::string(4000, 'x') + "'";
  const ProgramResult r = test::RunProgram("/bin/bash",
                                           {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", TABLORN_EXE,
                                            "--type=APPEND", "--sql=" + sql, "--output=" + path, "x.mdb"},
                                           kEnv);
  ExpectReport(r, Report("FileWriteError", "write", path, "File too large"));
  EXPECT_EQ(test::ReadFile(path), "previous\r\n");
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"out.sql"});
}

TEST(OutputFile, AFileSizeLimitIsAWriteFailureReportedAsSuch) {
  // Without the signal ignored beforehand: the program itself must not end
  // by SIGXFSZ. Small outputs fail in the final write, large ones while
  // they are spooled; either way nothing of them stays.
  test::TempDir dir;
  const std::string path = dir.File("out.sql");
  const std::string config = WriteBigConfig(dir);
  const struct {
    std::vector<std::string> args;
    std::string report;
  } cases[] = {
      {{"--sql=SELECT '" + std::string(4000, 'x') + "'"}, Report("FileWriteError", "write", path, "File too large")},
      {{"--config=" + config},
       "Exception at Run: Failure:\nUnable to write a temporary file in \"" + dir.Path() + "\": File too large.\r\n"},
  };
  for (const auto& c : cases) {
    test::WriteFile(path, "previous\r\n");
    std::vector<std::string> args = {
        "-c", "ulimit -f 1; exec \"$0\" \"$@\"", TABLORN_EXE, "--type=APPEND", "--output=" + path, "x.mdb"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = test::RunProgram("/bin/bash", args, kEnv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, c.report);
    EXPECT_EQ(test::ReadFile(path), "previous\r\n");
    EXPECT_EQ(DirectoryEntries(dir.Path()), (std::vector<std::string>{"big.ini", "out.sql"}));
  }
}

// The file mode bits of a path.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(OutputFile, AReplacedFileKeepsItsPermissionBits) {
  test::TempDir dir;
  const std::string path = dir.File("private.sql");
  const std::string config = WriteBigConfig(dir);
  for (const std::string& source : {std::string("--sql=S"), "--config=" + config}) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}}) {
      test::WriteFile(path, "previous");
      ASSERT_EQ(::chmod(path.c_str(), mode), 0);
      const ProgramResult r = Append(path, source);
      EXPECT_EQ(r.exitCode, 0) << r.out;
      EXPECT_EQ(ModeOf(path), mode) << source.substr(0, 10);
      EXPECT_TRUE(test::ReadFile(path).starts_with("#\r\n")) << source.substr(0, 10);
    }
  }
}

TEST(OutputFile, ALinkIsWrittenThroughToItsTarget) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("data"));
  const std::string config = WriteBigConfig(dir);
  for (const std::string& source : {std::string("--sql=S"), "--config=" + config}) {
    SCOPED_TRACE(source.substr(0, 10));
    // A relative link, a chain of links, and a link whose target is missing.
    test::WriteFile(dir.File("data/target.sql"), "previous");
    ASSERT_EQ(::chmod(dir.File("data/target.sql").c_str(), 0600), 0);
    std::filesystem::create_symlink("data/target.sql", dir.File("out.sql"));
    std::filesystem::create_symlink(dir.File("out.sql"), dir.File("chain.sql"));
    std::filesystem::create_symlink("data/new.sql", dir.File("dangling.sql"));
    for (const std::string& link : {dir.File("out.sql"), dir.File("chain.sql")}) {
      const ProgramResult r = Append(link, source);
      EXPECT_EQ(r.exitCode, 0) << r.out;
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      EXPECT_TRUE(test::ReadFile(dir.File("data/target.sql")).starts_with("#\r\n"));
      EXPECT_EQ(ModeOf(dir.File("data/target.sql")), 0600);
    }
    EXPECT_EQ(Append(dir.File("dangling.sql"), source).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.sql")));
    EXPECT_TRUE(test::ReadFile(dir.File("data/new.sql")).starts_with("#\r\n"));
    EXPECT_EQ(DirectoryEntries(dir.File("data")), (std::vector<std::string>{"new.sql", "target.sql"}));
    for (const char* name : {"out.sql", "chain.sql", "dangling.sql", "data/new.sql"}) {
      std::filesystem::remove(dir.File(name));
    }
  }
}

TEST(OutputFile, APathThatLeadsNowhereIsAnErrorAndItsLinksStay) {
  test::TempDir dir;
  const std::string config = WriteBigConfig(dir);
  test::WriteFile(dir.File("plain.txt"), "a file");
  const std::vector<std::pair<std::string, std::string>> links = {{"loop1", "loop2"},
                                                                  {"loop2", "loop1"},
                                                                  {"self", "self"},
                                                                  {"dangling", "missing/new.sql"},
                                                                  {"through", "plain.txt/new.sql"},
                                                                  {"loopdir", "loopdir"}};
  for (const auto& [name, target] : links) std::filesystem::create_symlink(target, dir.File(name));
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.File("loop1"), "Too many levels of symbolic links"},
      {dir.File("self"), "Too many levels of symbolic links"},
      {dir.File("loopdir/out.sql"), "Too many levels of symbolic links"},
      {dir.File("dangling"), "No such file or directory"},
      {dir.File("through"), "Not a directory"},
  };
  // Both ways of writing: from memory, and a spool file moved into place.
  for (const std::string& source : {std::string("--sql=S"), "--config=" + config}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path + " " + source.substr(0, 10));
      ExpectReport(Append(c.path, source), Report("FileCreateError", "create", c.path, c.reason));
      for (const auto& [name, target] : links) {
        ASSERT_TRUE(std::filesystem::is_symlink(dir.File(name))) << name;
        EXPECT_EQ(std::filesystem::read_symlink(dir.File(name)), target);
      }
    }
  }
  EXPECT_EQ(DirectoryEntries(dir.Path()), (std::vector<std::string>{"big.ini", "dangling", "loop1", "loop2", "loopdir",
                                                                    "plain.txt", "self", "through"}));
}

TEST(StandardOutput, FailedWriteIsNotASuccess) {
  const ProgramResult r = test::RunProgram(
      "/bin/bash", {"-c", "exec \"$0\" \"$@\" >/dev/full", TABLORN_EXE, "--type=APPEND", "--sql=S", "x.mdb"}, kEnv);
  EXPECT_EQ(r.exitCode, 2);
}

TEST(StandardOutput, AReportItCannotTakeGoesToStandardErrorToo) {
  for (const char* redirect : {">/dev/full", ">&-"}) {
    const ProgramResult r = test::RunProgram(
        "/bin/bash",
        {"-c", std::string("exec \"$0\" \"$@\" ") + redirect, TABLORN_EXE, "--type=APPEND", "--sql=S", "x.mdb"}, kEnv);
    EXPECT_EQ(r.exitCode, 2) << redirect;
    EXPECT_TRUE(
        r.err.ends_with("\r\nS\r\nException at DoRun: StreamWriteError:\nUnable to write to standard output.\r\n"))
        << redirect << ": " << r.err;
  }
}

}  // namespace
}  // namespace tablorn
