#include "app/output_buffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/failures.h"
#include "app/file_io.h"
#include "support/run_program.h"

namespace tablorn {
namespace {

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Lines of the form "line N" with CR LF, as the buffer should hold them.
std::string Fill(TOutputBuffer& buffer, int lines) {
  std::string expected;
  for (int i = 0; i < lines; ++i) {
    const std::string line = "line " + std::to_string(i);
    buffer.Add(line);
    expected += line + "\r\n";
  }
  return expected;
}

TEST(OutputBuffer, SpooledTextIsSavedWholeAndNothingIsLeftBeside) {
  for (const size_t limit : {size_t{1} << 20, size_t{64}, size_t{1}}) {
    test::TempDir dir;
    const std::string target = dir.File("out.txt");
    test::WriteFile(target, "previous");
    TOutputBuffer buffer(limit);
    buffer.SpoolNear(target);
    const std::string expected = Fill(buffer, 1000);
    EXPECT_EQ(buffer.Size(), expected.size());
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"}) << "spool must have no name";
    EXPECT_EQ(test::ReadFile(target), "previous");
    buffer.SaveAs(target);
    EXPECT_EQ(test::ReadFile(target), expected) << limit;
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
  }
}

TEST(OutputBuffer, SpoolInAnotherDirectoryOrFileSystemIsCopied) {
  test::TempDir spoolDir;
  for (const std::string& base : {spoolDir.Path(), std::string("/dev/shm")}) {
    test::TempDir other;
    const std::string target =
        base == "/dev/shm" ? "/dev/shm/tablorn-test-" + std::to_string(::getpid()) : other.File("target.txt");
    TOutputBuffer buffer(100);
    buffer.SpoolNear(spoolDir.File("x"));
    const std::string expected = Fill(buffer, 500);
    buffer.SaveAs(target);
    EXPECT_EQ(test::ReadFile(target), expected) << target;
    std::filesystem::remove(target);
  }
  EXPECT_EQ(Entries(spoolDir.Path()), std::vector<std::string>{});
}

TEST(OutputBuffer, WritesToADescriptor) {
  test::TempDir dir;
  TOutputBuffer buffer(128);
  const std::string expected = Fill(buffer, 300);
  const int fd = ::open(dir.File("copy").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(buffer.WriteTo(fd));
  ::close(fd);
  EXPECT_EQ(test::ReadFile(dir.File("copy")), expected);

  const int full = ::open("/dev/full", O_WRONLY);
  EXPECT_FALSE(buffer.WriteTo(full));
  ::close(full);
}

TEST(OutputBuffer, FailedSaveKeepsThePreviousFile) {
  test::TempDir dir;
  TOutputBuffer buffer(64);
  buffer.SpoolNear(dir.File("out.txt"));
  Fill(buffer, 100);
  for (const std::string& path : {dir.File("missing/out.txt"), dir.Path()}) {
    try {
      buffer.SaveAs(path);
      ADD_FAILURE() << "no failure for " << path;
    } catch (const Error& failure) {
      EXPECT_EQ(failure.Kind(), ErrorKind::kFileCreate) << path;
    }
  }
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{});
}

TEST(ReplaceFile, TheContentHasNoNameUntilItTakesThePlaceWhole) {
  test::TempDir dir;
  const std::string target = dir.File("out.txt");
  test::WriteFile(target, "previous");
  std::vector<std::string> whileWriting;
  ReplaceFile(target, [&](int fd) {
    const bool written = WriteAll(fd, "new ");
    whileWriting = Entries(dir.Path());
    return written && WriteAll(fd, "content");
  });
  EXPECT_EQ(whileWriting, std::vector<std::string>{"out.txt"});
  EXPECT_EQ(test::ReadFile(target), "new content");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});

  // A write that fails leaves the previous file and nothing beside it.
  try {
    ReplaceFile(target, [](int fd) { return WriteAll(fd, "half") && false; });
    ADD_FAILURE() << "no failure";
  } catch (const Error& failure) {
    EXPECT_EQ(failure.Kind(), ErrorKind::kFileWrite);
  }
  EXPECT_EQ(test::ReadFile(target), "new content");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace tablorn
