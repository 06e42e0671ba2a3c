#include "export_fixture.h"

namespace tablorn::testing {
namespace {

TEST(Query, SmokeReadsScriptedRows) {
  ScriptExport run("trace\ncolumn ID type=INTEGER\ncolumn Name type=VARCHAR size=10\nrow 1 \"Anna\"\nrow 2 NULL\n");
  run.db.Open("SELECT * FROM t");
  const auto rows = ReadRows(*run.db.query);
  run.db.query->Close();
  run.db.Disconnect();
  std::cerr << run.Trace();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], kNull);
}

}  // namespace
}  // namespace tablorn::testing
