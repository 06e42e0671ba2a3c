// An export that ran but wrote no line replaces the output file with an
// empty one: the run did export, its result is empty.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

TEST(EmptyExport, GivesAnEmptyFile) {
  const ScriptDb db("column ID type=INTEGER\n");
  const std::string output = db.Dir().File("empty.txt");
  WriteFile(output, "old");
  const ProgramResult r = RunScripted(db, {"--type=TAB", "--sql=SELECT * FROM t", "--output=" + output});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(output), "");
}

}  // namespace
}  // namespace tablorn::test
