#include <malloc.h>

#include "export_fixture.h"
#include "support/field_text.h"

namespace tablorn::testing {
namespace {

constexpr int64_t kRows = 200000;

// A generated result set of kRows rows: the row number, a text that grows
// with it, a long text and a timestamp.
std::string LargeScript(const std::string& failures) {
  return "column ID type=INTEGER\n"
         "column Name type=VARCHAR size=30\n"
         "column Note type=LONGVARCHAR\n"
         "column At type=TIMESTAMP\n"
         "generate " +
         std::to_string(kRows) + " {n} \"K\xC3\xBCnde {n}\" \"" + std::string(1500, 'n') +
         " {n}\" \"2015-12-24 10:30:00\"\n" + failures;
}

TEST(Streaming, OpenReadsOnlyTheFirstRowAndNextFetchesEachFollowingOne) {
  ScriptExport run(
      "trace\n"
      "column ID type=INTEGER\n"
      "column Name type=VARCHAR size=10\n"
      "row 1 \"Anna\"\n"
      "row 2 \"Bo\"\n");
  run.db.Open("SELECT * FROM t");
  const std::string afterOpen = run.Trace();
  EXPECT_TRUE(afterOpen.ends_with("SQLFetch\nSQLGetData col=1 ctype=-16 len=4\nSQLGetData col=2 ctype=1 len=11\n"))
      << afterOpen;
  EXPECT_EQ(afterOpen.find("SQLFetch"), afterOpen.rfind("SQLFetch")) << afterOpen;
  RecordSource& q = *run.db.query;
  EXPECT_EQ(q.RowsRead(), 1u);
  EXPECT_EQ(test::TextOf(q.Fields(1)), "Anna");

  q.Next();
  EXPECT_EQ(run.Trace().substr(afterOpen.size()),
            "SQLFetch\nSQLGetData col=1 ctype=-16 len=4\nSQLGetData col=2 ctype=1 len=11\n");
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(test::TextOf(q.Fields(1)), "Bo");

  // The end: one more fetch answers SQL_NO_DATA, the last row (with its
  // variable-length text) stays current, and no further call is made.
  q.Next();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(test::TextOf(q.Fields(0)), "2");
  EXPECT_EQ(test::TextOf(q.Fields(1)), "Bo");
  const std::string atEnd = run.Trace();
  q.Next();
  EXPECT_EQ(run.Trace(), atEnd);
  EXPECT_EQ(q.RowsRead(), 2u);
}

// Failures late in a large result set surface from Next with the same
// message as on the first row; every row before them is read whole.
TEST(Streaming, FailuresLateInALargeResultSet) {
  const struct {
    std::string failures;
    int64_t failingRow;
    std::string message;
  } cases[] = {
      {"fail SQLFetch row=199999 rc=-1\ndiag HY000 5 \"lost\"\n", 199999,
       "Could not fetch new row from result set. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: "
       "HY000; NativeError: 5; Message: lost;"},
      {"fail SQLGetData col=2 row=150000 rc=-1\ndiag 22003 -7 \"out of range\"\n", 150000,
       "Could not get field data for field \"Name\" (index 2). ODBC error details: LastReturnCode: SQL_ERROR; "
       "Record 1: SqlState: 22003; NativeError: -7; Message: out of range;"},
      // The second chunk of the long text.
      {"fail SQLGetData col=3 row=180000 skip=1 rc=-1\n", 180000,
       "Could not load (partial) blob data for field \"Note\" (index 3). ODBC error details: LastReturnCode: "
       "SQL_ERROR;"},
      {"fail SQLGetData col=4 row=200000 rc=-2\n", 200000,
       "Could not get field data for field \"At\" (index 4). ODBC error details: LastReturnCode: "
       "SQL_INVALID_HANDLE;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failures);
    ScriptExport run(LargeScript(c.failures));
    run.db.Open("SELECT * FROM t");
    RecordSource& q = *run.db.query;
    int64_t walked = 0;
    std::string lastName;
    const std::string message = ErrorOf([&] {
      for (; !q.Eof(); q.Next()) {
        ++walked;
        lastName = test::TextOf(q.Fields(1));
      }
    });
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(walked, c.failingRow - 1);
    EXPECT_EQ(lastName, "K\xC3\xBCnde " + std::to_string(c.failingRow - 1));
  }
}

TEST(Streaming, EveryRowOfALargeResultSetArrivesWhole) {
  ScriptExport run(LargeScript(""));
  run.db.Open("SELECT * FROM t");
  RecordSource& q = *run.db.query;
  const std::string note(1500, 'n');
  int64_t n = 0;
  size_t heapAtStart = 0;
  for (; !q.Eof(); q.Next()) {
    ++n;
    if (n == 1000) heapAtStart = mallinfo2().uordblks;
    ASSERT_EQ(test::TextOf(q.Fields(0)), std::to_string(n));
    ASSERT_EQ(test::TextOf(q.Fields(2)), note + " " + std::to_string(n));
  }
  EXPECT_EQ(n, kRows);
  EXPECT_EQ(q.RowsRead(), static_cast<size_t>(kRows));
  // Rows are not kept: the heap holds no more after the last row than after
  // the thousandth (kept rows would take several hundred megabytes).
  EXPECT_LT(mallinfo2().uordblks, heapAtStart + (size_t{1} << 20));
  q.Close();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.FieldCount(), 0);
}

}  // namespace
}  // namespace tablorn::testing
