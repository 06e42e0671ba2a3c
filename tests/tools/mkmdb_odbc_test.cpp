// A database written by mkmdb, read through unixODBC and the mdbtools Access
// driver, registered in a private odbcinst.ini (never the system one).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mkmdb/description.h"
#include "mkmdb_test_support.h"

namespace tablorn::mkmdb {
namespace {

using test::RunCommand;
using test::ShellQuote;

// Returns the first of the usual install paths that can be opened for reading, or an empty string,
// on which the test skips itself.
std::string FindDriver() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/libmdbodbc.so", "/usr/lib/odbc/libmdbodbc.so"}) {
    if (std::ifstream(path).good()) return path;
  }
  return {};
}

// Writes two tables, then sends SQL through isql and compares its whole output. The first table
// covers value formats and a memo on a page of its own, the second a row count and a filter.
TEST(MkmdbOdbc, DriverReadsTablesWrittenByMkmdb) {
  const std::string driver = FindDriver();
  if (driver.empty() || !test::HaveProgram("isql")) GTEST_SKIP() << "unixODBC isql or the mdbtools driver missing";
  test::TempDir dir;
  // The driver is registered under a name that exists only in this directory; the variables set in
  // the command below point unixODBC here.
  std::ofstream(dir.File("odbcinst.ini")) << "[MkmdbAccess]\nDriver=" << driver << "\n";
  std::ofstream(dir.File("odbc.ini")) << "";

  const std::string long_memo(3000, 'm');  // on a long-value page
  std::string description =
      "#table Kunden Liste\n"
      "Id:Long\tName:Text(50)\tPreis:Currency\tSeit:DateTime\tAktiv:YesNo\tNotiz:Memo\n"
      "1\tMüller\t12.5\t2024-01-31 13:45:07\tyes\tkurz\n"
      "2\tΕλληνικά 日本\t-3.25\t1999-12-31\tno\t" +
      long_memo +
      "\n"
      "#table Zahlen\nN:Long\n";
  // The numbers 0 to 999, one row each.
  for (int i = 0; i < 1000; ++i) description += std::to_string(i) + "\n";
  std::istringstream in(description);
  const std::string db = dir.File("odbc.mdb");
  WriteDescription(in, db);

  auto query = [&](const std::string& sql) {
    // The unit separator between columns cannot occur in the data. The length limit of 20000
    // leaves room for the memo of 3000 characters, and error output is merged in, so a driver's
    // complaint appears in the failed comparison.
    const std::string command = "printf '%s\\n' " + ShellQuote(sql) + " | ODBCSYSINI=" + ShellQuote(dir.Path()) +
                                " ODBCINI=" + ShellQuote(dir.File("odbc.ini")) + " isql -b -x0x1f -L20000 -k " +
                                ShellQuote("DRIVER={MkmdbAccess};DBQ=" + db + ";") + " 2>&1";
    return RunCommand(command);
  };
  // Currency comes back with four decimals, a date without a time as midnight, and Yes/No as 1 or
  // 0.
  EXPECT_EQ(query("SELECT * FROM [Kunden Liste]"),
            "1\x1fMüller\x1f"
            "12.5000\x1f"
            "2024-01-31 13:45:07\x1f"
            "1\x1fkurz\n"
            "2\x1fΕλληνικά 日本\x1f-3.2500\x1f"
            "1999-12-31 00:00:00\x1f"
            "0\x1f" +
                long_memo + "\n");
  EXPECT_EQ(query("SELECT COUNT(*) FROM Zahlen"), "1000\n");
  EXPECT_EQ(query("SELECT N FROM Zahlen WHERE N = 777"), "777\n");
}

}  // namespace
}  // namespace tablorn::mkmdb
