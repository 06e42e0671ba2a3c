// The bare file name of a path.
#include "app/file_name.h"

#include <gtest/gtest.h>

namespace tablorn {
namespace {

TEST(ExtractFName, Table) {
  struct Case {
    const char* path;
    const char* result;
  };
  // clang-format off
  const Case cases[] = {
      {"C:\\Tools\\prog.exe", "prog"}, {"dir/file", "file"},   {"C:file.txt", "file"}, {"prog.tar.gz", "prog.tar"},
      {"name.", "name"},               {"noext", "noext"},     {"a.b\\c", "c"},        {".hidden", ".hidden"},
      {"C:\\dir\\.cfg", ".cfg"},       {"", ""},               {"/tmp/\xC3\x84rger.mdb", "\xC3\x84rger"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ExtractFName(c.path), c.result) << c.path;
}

}  // namespace
}  // namespace tablorn
