// What a user name, password or database path can do to the connection:
// through the real Access driver (under its second name, so that these runs
// take the ODBC route) and the scripted one.
#include <gtest/gtest.h>

#include <filesystem>

#include "access/fixture_db.h"
#include "export_test_support.h"

namespace tablorn::test {
namespace {

const char* const kShop = "#table Kunden\nId:Long\n1\n2\n";
const char* const kOther = "#table Kunden\nId:Long\n99\n";

class ConnectionSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMdb(kShop, dir_.File("shop.mdb"));
    WriteMdb(kOther, dir_.File("other.mdb"));
  }
  ProgramResult Run(std::vector<std::string> args, const std::string& database = "shop.mdb") {
    args.insert(args.begin(),
                {std::string("--driver=") + kOdbcAccessDriver, "--type=TAB", "--sql=SELECT Id FROM Kunden"});
    args.push_back("--file=" + database);
    return RunTablorn(args, "C", dir_.Path());
  }
  TempDir dir_;
};

TEST_F(ConnectionSafety, AUserOrPasswordNamingAnotherDatabaseReadsTheOneGiven) {
  for (const std::string& other : {std::string("other.mdb"), dir_.File("other.mdb")}) {
    for (const std::vector<std::string>& credentials :
         {std::vector<std::string>{"--user=u", "--password=p;DBQ=" + other + ";"},
          std::vector<std::string>{"--user=x;DBQ=" + other + ";", "--password=p"},
          std::vector<std::string>{"--user=u", "--password=}DBQ=" + other}}) {
      const ProgramResult r = Run(credentials);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out, "1\t\r\n2\t\r\n\r\n") << credentials[0] << " " << credentials[1];
    }
  }
}

TEST_F(ConnectionSafety, ValuesNamingADataSourceAreRefusedBeforeConnecting) {
  // The driver reads DSN= wherever it stands and then ignores DBQ.
  std::filesystem::create_directory(dir_.File("DSN=prod"));
  WriteMdb(kShop, dir_.File("DSN=prod/shop.mdb"));
  const struct {
    std::vector<std::string> args;
    std::string database;
    std::string message;
  } cases[] = {
      {{"--user=u", "--password=s3cret;DSN=prod;"},
       "shop.mdb",
       "Error: the password holds \"DSN=\", which the ODBC driver would read as a data source of its own; it is "
       "refused"},
      // A database password without a user passes the same check.
      {{"--password=s3cret;DSN=prod;"},
       "shop.mdb",
       "Error: the password holds \"DSN=\", which the ODBC driver would read as a data source of its own; it is "
       "refused"},
      {{"--user=dsn=prod"},
       "shop.mdb",
       "Error: the user name \"dsn=prod\" holds \"DSN=\", which the ODBC driver would read as a data source of its "
       "own; it is refused"},
      {{"--user=u", "--password=s3cret"},
       "DSN=prod/shop.mdb",
       "Error: the database path \"DSN=prod/shop.mdb\" holds \"DSN=\", which the ODBC driver would read as a data "
       "source of its own; it is refused"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = Run(c.args, c.database);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> err = ErrLines(r);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[3], c.message);
    EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
  }
}

TEST_F(ConnectionSafety, OrdinaryPathsStillWork) {
  std::filesystem::create_directory(dir_.File("my data"));
  WriteMdb(kOther, dir_.File("my data/shop 2.mdb"));
  const ProgramResult r = Run({"--user=admin", "--password=secret"}, dir_.File("my data/shop 2.mdb"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "99\t\r\n\r\n");
}

TEST_F(ConnectionSafety, ADatabasePasswordIsCheckedOnBothRoutes) {
  SetJet4Password(dir_.File("shop.mdb"), u"geheim");
  for (const bool odbc : {false, true}) {
    SCOPED_TRACE(odbc ? "ODBC" : "built-in");
    const auto run = [&](const std::vector<std::string>& password) {
      std::vector<std::string> args = password;
      args.insert(args.end(), {"--type=TAB", "--sql=SELECT Id FROM Kunden", "--file=shop.mdb"});
      if (odbc) args.push_back(std::string("--driver=") + kOdbcAccessDriver);
      return RunTablorn(args, "C", dir_.Path());
    };
    const ProgramResult right = run({"--password=geheim"});
    EXPECT_EQ(right.exitCode, 0) << right.err;
    EXPECT_EQ(right.out, "1\t\r\n2\t\r\n\r\n");
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--password=falsch"}, std::vector<std::string>{"--user=admin", "--password=falsch"},
          std::vector<std::string>{}}) {
      const ProgramResult r = run(wrong);
      EXPECT_EQ(r.exitCode, 2) << r.out;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.find("falsch"), std::string::npos) << r.err;
      EXPECT_EQ(ErrLines(r).back(), wrong.empty() ? "\"shop.mdb\": the database has a password; give it with --password"
                                                  : "\"shop.mdb\": wrong database password");
    }
  }
}

TEST(DriverDiagnostics, AreShownWithoutThePasswordOrTheConnectionString) {
  const ScriptDb db(
      "fail SQLDriverConnect rc=-1\n"
      "diag HY000 1 \"Could not find Database parameter in '{connection}'; password s3cret\"\n"
      "column ID type=INTEGER\n");
  // The driver quotes what it received: a password reaches it with or
  // without a user name.
  const struct {
    std::vector<std::string> credentials;
    std::string attributes;
  } cases[] = {
      {{"--user=bob", "--password=s3cret"}, ";UID=bob;DRIVER=Tablorn Script;UID=bob;PWD=***;"},
      {{"--password=s3cret"}, ";DRIVER=Tablorn Script;PWD=***;"},
      {{"--password=s3cret", "--verbose"}, ";DRIVER=Tablorn Script;PWD=***;"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.credentials;
    args.push_back("--sql=SELECT * FROM t");
    const ProgramResult r = RunScripted(db, args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("s3cret"), std::string::npos) << r.out;
    const std::string safe = "DBQ=" + db.Path() + c.attributes;
    const std::vector<std::string> err = ErrLines(r);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[3], "Could not connect with connection string \"" + safe +
                          "\". ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: HY000; "
                          "NativeError: 1; Message: Could not find Database parameter in '" +
                          safe + "'; password ***;");
  }
}

}  // namespace
}  // namespace tablorn::test
