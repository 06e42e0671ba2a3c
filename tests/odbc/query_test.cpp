/*
 * Runs exports against the scripted driver and compares the ODBC calls made and the error texts
 * shown. A script describes columns and rows and can make a named call fail with a return code and
 * diagnostic records; with a trace line the driver also logs its calls beside the script, where
 * Trace reads them. ErrorOf turns a thrown error into its message, so a changed wording breaks
 * these tests. Together they follow an export from connect through prepare, execute and fetch to
 * rollback and disconnect.
 */
#include "export_fixture.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"

namespace tablorn::testing {
namespace {

constexpr const char* kTwoColumns =
    "trace\n"
    "column ID type=INTEGER\n"
    "column Name type=VARCHAR size=10\n"
    "row 1 \"Anna\"\n"
    "row 2 NULL\n";

TEST(Query, ExportMakesTheCallsInOrderAndNeverCommits) {
  ScriptExport run(kTwoColumns);
  run.db.Open("SELECT *\nFROM t ; ");
  // Two rows take three SQLFetch calls: Open makes the first, each Next one more, and the last
  // finds no row and sets Eof. In the trace below, the 11-byte buffer for Name is its size of 10
  // plus a terminator.
  EXPECT_EQ(ReadRows(*run.db.query), (std::vector<std::vector<std::string>>{{"1", "Anna"}, {"2", kNull}}));
  run.db.query->Close();
  run.db.Disconnect();
  // Line breaks go out as CR LF, without the trailing ";"; one SQLGetData per
  // field; rollback before the statement and the connection are freed.
  // clang-format off
  EXPECT_EQ(run.Trace(),
            "SQLDriverConnect DBQ=" + run.path + ";DRIVER=Tablorn Script;\n"
            "SQLSetConnectAttr attr=102 value=0\n"
            "SQLAllocHandle STMT\n"
            "SQLPrepare SELECT *\\r\\nFROM t\n"
            "SQLExecute\n"
            "SQLNumResultCols\n"
            "SQLNumResultCols\n"
            "SQLDescribeCol col=1 max=41\n"
            "SQLColAttribute col=1 attr=11 max=0\n"
            "SQLDescribeCol col=2 max=41\n"
            "SQLFetch\n"
            "SQLGetData col=1 ctype=-16 len=4\n"
            "SQLGetData col=2 ctype=1 len=11\n"
            "SQLFetch\n"
            "SQLGetData col=1 ctype=-16 len=4\n"
            "SQLGetData col=2 ctype=1 len=11\n"
            "SQLFetch\n"
            "SQLFreeStmt option=0\n"
            "SQLEndTran ROLLBACK\n"
            "SQLFreeHandle STMT\n"
            "SQLDisconnect\n");
  // clang-format on
}

TEST(Query, TwoExportsInOneRunEachHaveTheirOwnConnection) {
  for (int i = 0; i < 2; ++i) {
    ScriptExport run(kTwoColumns);
    run.db.Open("SELECT * FROM t");
    EXPECT_EQ(ReadRows(*run.db.query).size(), 2u);
    run.db.query->Close();
    run.db.Disconnect();
  }
}

// A value with special characters goes into the connection string in braces with each closing
// brace doubled, so a;b}c is sent as a;b}}c between braces. Without them the path would end at the
// semicolon.
TEST(Query, PathsWithSemicolonsAndBracesReachTheDriverWhole) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("a;b}c"));
  const std::string path = dir.Write("a;b}c/script.txt", kTwoColumns);
  Export db(kScriptDriver, path);
  db.Open("SELECT * FROM t");
  EXPECT_EQ(ReadRows(*db.query).size(), 2u);
  db.query->Close();
  db.Disconnect();
  // The trace lies beside the script, so finding it under this name already shows that the driver
  // got the path unescaped.
  const std::string trace = dir.Read("a;b}c/script.txt.trace");
  EXPECT_EQ(trace.substr(0, trace.find('\n')),
            "SQLDriverConnect DBQ={" + dir.File("a;b}}c/script.txt") + "};DRIVER=Tablorn Script;");
}

TEST(Query, ConnectFailuresShowTheSafeConnectionStringAndDiagnostics) {
  TempDir dir;
  const std::string missing = dir.File("missing.txt");
  EXPECT_EQ(ErrorOf([&] { Export(kScriptDriver, missing).Open("SELECT * FROM t"); }),
            "Could not connect with connection string \"DBQ=" + missing +
                ";DRIVER=Tablorn Script;\". ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: HY000; "
                "NativeError: 7; "
                "Message: [Script] cannot open " +
                missing + ";");
  // The password p;w} holds both special characters, yet appears only as ***. The driver cannot be
  // loaded here, so the diagnostic is unixODBC's own, while in the case above the scripted driver
  // reports the missing file.
  EXPECT_EQ(ErrorOf([&] { Export("No Such Driver", missing, "bob", "p;w}").Open("SELECT * FROM t"); }),
            "Could not connect with connection string \"DBQ=" + missing +
                ";UID=bob;DRIVER=No Such Driver;UID=bob;PWD=***;\". ODBC error details: LastReturnCode: SQL_ERROR; "
                "Record 1: SqlState: 01000; "
                "NativeError: 0; Message: [unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not "
                "found;");
}

// The driver replaces {connection} with the string it received. The password s3cr;et contains a
// semicolon, so masking that stopped at the first one would leave "et" in the message.
TEST(Query, DriverDiagnosticsNeverShowTheConnectionStringOrThePassword) {
  // A driver that quotes what it received, as the Access driver does when it
  // finds no database in it, and one that names the password later on.
  ScriptExport connect(
      "fail SQLDriverConnect rc=-1\ndiag HY000 1 \"Could not find Database parameter in '{connection}'\"\n"
      "column ID type=INTEGER\n",
      "bob", "s3cr;et");
  EXPECT_EQ(ErrorOf([&] { connect.db.Open("SELECT * FROM t"); }),
            "Could not connect with connection string \"DBQ=" + connect.path +
                ";UID=bob;DRIVER=Tablorn Script;UID=bob;PWD=***;\". ODBC error details: LastReturnCode: SQL_ERROR; "
                "Record 1: SqlState: HY000; NativeError: 1; Message: Could not find Database parameter in 'DBQ=" +
                connect.path + ";UID=bob;DRIVER=Tablorn Script;UID=bob;PWD=***;';");

  // This script fails on row 2, after a successful connect, so the error comes from Next and the
  // password must still be known for masking. Here it also stands alone in the text, outside any
  // PWD= part.
  ScriptExport fetch(
      "column ID type=INTEGER\nrow 1\nrow 2\nfail SQLFetch row=2 rc=-1\ndiag 08S01 5 \"lost s3cr;et at "
      "{connection}\"\n",
      "bob", "s3cr;et");
  const std::string message = ErrorOf([&] { OpenAndWalk(fetch.db, "SELECT * FROM t"); });
  // The absence check alone would pass for an unrelated message, so the next one also demands the
  // masked text. Of its two final semicolons one ends the connection string and one ends the
  // record.
  EXPECT_EQ(message.find("s3cr;et"), std::string::npos) << message;
  EXPECT_NE(message.find("Message: lost *** at DBQ=" + fetch.path + ";UID=bob;DRIVER=Tablorn Script;UID=bob;PWD=***;;"),
            std::string::npos)
      << message;
}

// An empty driver name drops the DRIVER part altogether, and the driver manager then has nothing
// to choose a driver by. The script serves only as an existing path; run.db is never opened.
TEST(Query, EmptyDriverNameShowsTheDriverManagersComplaint) {
  ScriptExport run(kTwoColumns);
  Export db("", run.path);
  EXPECT_EQ(ErrorOf([&] { db.Open("SELECT * FROM t"); }),
            "Could not connect with connection string \"DBQ=" + run.path +
                ";\". ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: IM002; NativeError: 0; "
                "Message: [unixODBC][Driver Manager]Data source name not found and no default driver specified;");
}

struct FailureCase {
  const char* script;
  const char* sql;
  std::string message;
};

TEST(Query, FailuresOfOpenCarryTheStepsMessageAndEveryRecord) {
  const std::string columns = "column ID type=INTEGER\nrow 1\nrow 2\n";
  // These lines follow the common columns and rows, and diag records belong to the fail line above
  // them. The %s and %d in the first message must come out unchanged, which they would not if
  // driver text were used as a format string. A failing SQLNumResultCols gives the same text as a
  // statement without columns.
  const FailureCase cases[] = {
      {"fail SQLPrepare rc=-1\ndiag 42000 -3 \"Syntax error near %s at %d\"\ndiag 01000 12 \"second\"\n",
       "SELECT * FROM t",
       "Could not prepare statement. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: 42000; "
       "NativeError: -3; Message: Syntax error near %s at %d; Record 2: SqlState: 01000; NativeError: 12; "
       "Message: second;"},
      {"fail SQLExecute rc=-1\ndiag HY000 1 \"Couldn't parse SQL\\n\"\n", "SELECT * FROM t",
       "Could not execute statement. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: HY000; "
       "NativeError: 1; Message: Couldn't parse SQL\n;"},
      {"fail SQLExecute rc=-1\n", "SELECT * FROM t",
       "Could not execute statement. ODBC error details: LastReturnCode: SQL_ERROR;"},
      {"fail SQLFetch row=2 rc=-1\ndiag HY000 5 \"lost\"\n", "SELECT * FROM t",
       "Could not fetch new row from result set. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: "
       "HY000; NativeError: 5; Message: lost;"},
      {"fail SQLSetConnectAttr rc=-1\n", "SELECT * FROM t",
       "Could not start transaction! ODBC error details: LastReturnCode: SQL_ERROR;"},
      {"fail SQLAllocHandle rc=-1\ndiag HY001 0 \"no memory\"\n", "SELECT * FROM t",
       "Could not allocate ODBC Statement handle. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: "
       "SqlState: HY001; NativeError: 0; Message: no memory;"},
      {"fail SQLNumResultCols rc=-1\n", "SELECT * FROM t", "Cannot open a non-select statement"},
      {"fail SQLDescribeCol col=1 rc=-1\n", "SELECT * FROM t",
       "Could not get column properties for column 1. ODBC error details: LastReturnCode: SQL_ERROR;"},
      {"fail SQLGetData col=1 row=2 rc=-1\ndiag 22003 -7 \"out of range\"\n", "SELECT * FROM t",
       "Could not get field data for field \"ID\" (index 1). ODBC error details: LastReturnCode: SQL_ERROR; Record "
       "1: SqlState: 22003; NativeError: -7; Message: out of range;"},
      // Return codes without a name give an empty name.
      {"fail SQLPrepare rc=42\n", "SELECT * FROM t",
       "Could not prepare statement. ODBC error details: LastReturnCode: ;"},
      {"fail SQLPrepare rc=100\n", "SELECT * FROM t",
       "Could not prepare statement. ODBC error details: LastReturnCode: SQL_NO_DATA;"},
      {"fail SQLPrepare rc=99\n", "SELECT * FROM t",
       "Could not prepare statement. ODBC error details: LastReturnCode: SQL_NEED_DATA;"},
      // A parameter marker (here the colon of a time literal) stops the export
      // after the prepare.
      {"", "SELECT * FROM t WHERE d = #12:30:00#", "Parameter 0 is of type Unknown, which not supported yet"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptExport run(columns + c.script);
    // Open alone would miss the two entries with row=2, since only Next reads that row.
    EXPECT_EQ(ErrorOf([&] { OpenAndWalk(run.db, c.sql); }), c.message);
  }
}

TEST(Query, ParameterMarkersAreReplacedAndTheStatementIsNeverExecuted) {
  ScriptExport run(std::string("trace\n") + kTwoColumns);
  EXPECT_EQ(ErrorOf([&] { run.db.Open("SELECT * FROM t WHERE d = #12:30:00# AND n = :name"); }),
            "Parameter 0 is of type Unknown, which not supported yet");
  const std::string trace = run.Trace();
  // A marker name runs on to the next space or the end: the time literal's ":30:00#" becomes one
  // "?", as does ":name". Both markers are replaced, but the error names only the first, counted
  // from 0.
  EXPECT_NE(trace.find("SQLPrepare SELECT * FROM t WHERE d = #12? AND n = ?\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("SQLExecute"), std::string::npos) << trace;
}

// The code 100 (SQL_NO_DATA) from SQLExecute is not treated as a failure. The script declares no
// columns, so SQLNumResultCols then finds none, and that raises the error.
TEST(Query, NoDataFromExecuteLeavesTheDecisionToTheColumnCount) {
  ScriptExport update("trace\nfail SQLExecute rc=100\n");
  EXPECT_EQ(ErrorOf([&] { update.db.Open("UPDATE t SET a = 1"); }), "Cannot open a non-select statement");
  // The statement ran; it is rolled back, never committed.
  update.db.Disconnect();
  // Matching the lines as one block also shows that no SQLFreeStmt comes before the rollback, as
  // no cursor was opened.
  EXPECT_NE(update.Trace().find("SQLExecute\n  -> injected rc=100\nSQLNumResultCols\nSQLEndTran ROLLBACK\n"),
            std::string::npos)
      << update.Trace();
}

TEST(Query, FailuresOfCloseAndDisconnect) {
  const std::string rows = "column ID type=INTEGER\nrow 1\n";
  const FailureCase cases[] = {
      {"fail SQLFreeStmt rc=-1\ndiag 24000 3 \"cursor\"\n", "",
       "Could not close ODBC statement cursor. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: "
       "24000; NativeError: 3; Message: cursor;"},
      {"fail SQLEndTran rc=-1\n", "", "Could not rollback! ODBC error details: LastReturnCode: SQL_ERROR;"},
      {"fail SQLDisconnect rc=-1\ndiag 25000 0 \"in transaction\"\n", "",
       "Could not disconnect. ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: 25000; NativeError: "
       "0; Message: in transaction;"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptExport run(rows + c.script);
    run.db.Open("SELECT * FROM t");
    // Both calls stand in one action, so the message counts whichever of them raises it.
    EXPECT_EQ(ErrorOf([&] {
                run.db.query->Close();
                run.db.Disconnect();
              }),
              c.message);
  }
}

// The message names odbc32.dll whatever library was tried. Building the object is enough to raise
// it, so no connection is needed.
TEST(Query, MissingDriverManagerLibrary) {
  EXPECT_EQ(ErrorOf([] { OdbcEnvironment({"libtablorn-no-such-odbc.so"}); }),
            "Can not load ODBC client. Is it installed? (odbc32.dll)");
}

}  // namespace
}  // namespace tablorn::testing
