#include "app/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

#include "support/temp_dir.h"

namespace tablorn {
namespace {

// Sets the file's modification time to a fixed second, so that a rewrite
// within the clock's resolution still shows.
void SetModified(const std::string& path, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileIdentity, EveryWayOfChangingTheFileIsTold) {
  test::TempDir dir;
  const std::string path = dir.File("db.mdb");
  const struct {
    const char* what;
    std::function<void()> change;
    std::string described;
  } cases[] = {
      {"nothing", [] {}, ""},
      {"appended", [&] { test::WriteFile(path, "0123456789 and more"); }, "its size went from 10 to 19 bytes"},
      {"truncated", [&] { test::WriteFile(path, "0123"); }, "its size went from 10 to 4 bytes"},
      {"rewritten in place",
       [&] {
         test::WriteFile(path, "9876543210");
         SetModified(path, 2000000000);
       },
       "it was written to"},
      {"replaced",
       [&] {
         test::WriteFile(dir.File("copy"), "0123456789");
         SetModified(dir.File("copy"), 1000000000);
         std::rename(dir.File("copy").c_str(), path.c_str());
       },
       "it was replaced by another file"},
      {"removed", [&] { std::remove(path.c_str()); }, "it was removed"},
  };
  for (const auto& c : cases) {
    test::WriteFile(path, "0123456789");
    SetModified(path, 1000000000);
    const FileIdentity before = IdentityOf(path);
    ASSERT_TRUE(before.exists);
    c.change();
    EXPECT_EQ(DescribeChange(before, IdentityOf(path)), c.described) << c.what;
  }
  // A path that named no file has nothing to compare.
  const FileIdentity none = IdentityOf(dir.File("none"));
  EXPECT_FALSE(none.exists);
  test::WriteFile(dir.File("none"), "x");
  EXPECT_EQ(DescribeChange(none, IdentityOf(dir.File("none"))), "");
}

}  // namespace
}  // namespace tablorn
