// Every output type against an Access file written by mkmdb, as a user runs
// it: through the built-in engine (the default driver name) and through the
// real Access driver (its second name). Both routes write the same bytes.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

using namespace std::string_literals;

const char* const kShop =
    "#table Kunden\n"
    "Id:Long\tKunden Name:Text(40)\tPreis:Currency\tSeit:DateTime\tAktiv:YesNo\tNotiz:Memo\tBild:OLE\n"
    "1\tM\xC3\xBCller \"Max\"\t12.5\t2015-12-24 10:30:00\tyes\tZeile 1\\r\\nZeile 2\t0x0D0A00\n"
    "2\tO'Brien\t\\N\t1999-12-31\tno\t\\N\t\\N\n"
    "#table Leer\n"
    "Id:Long\n";

constexpr const char* kEngineDriver = "Microsoft Access Driver (*.mdb, *.accdb)";

// The parameter is the driver name, which picks the route.
class RealDriver : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { WriteMdb(kShop, dir_.File("shop.mdb")); }
  ProgramResult Run(std::vector<std::string> args, const std::string& locale = "C") {
    args.insert(args.begin(), std::string("--driver=") + GetParam());
    args.push_back("shop.mdb");
    return RunTablorn(args, locale, dir_.Path());
  }
  TempDir dir_;
};

TEST_P(RealDriver, TabWithHeader) {
  const ProgramResult r = Run({"--sql=SELECT * FROM Kunden"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Id\tKundenName\tPreis\tSeit\tAktiv\tNotiz\tBild\t\r\n"
            "1\tM\xC3\xBCller \"Max\"\t12.5\t12/24/15 10:30:00\tTrue\tZeile 1\r\nZeile 2\t\r\n\0\t\r\n"
            "2\tO'Brien\t\t12/31/99\tFalse\t\t\t\r\n"
            "\r\n"s);

  const ProgramResult de = Run({"--sql=SELECT Preis, Seit FROM Kunden", "--type=TAB"}, "de_DE.UTF-8");
  EXPECT_EQ(de.out, "12,5\t24.12.2015 10:30:00\t\r\n\t31.12.1999\t\r\n\r\n");
}

TEST_P(RealDriver, TabWithFieldNumbersAndAnEmptyTable) {
  EXPECT_EQ(Run({"--type=TAB", "--fields=1,5", "--sql=SELECT * FROM Kunden"}).out, "1\tTrue\t\r\n2\tFalse\t\r\n\r\n");
  EXPECT_EQ(Run({"--sql=SELECT * FROM Leer"}).out, "Id\t\r\n\r\n");
}

TEST_P(RealDriver, InsertTypes) {
  const std::string tuples =
      " (1,'M\xC3\xBCller \\\"Max\\\"',12.5,'2015-12-24 10:30:00',1,\"Zeile 1\\nZeile 2\",0x0D0A00),\r\n"
      " (2,\"O'Brien\",NULL,'1999-12-31',0,NULL,NULL)";
  const std::string columns = " (Id,KundenName,Preis,Seit,Aktiv,Notiz,Bild) VALUES \r\n";
  const std::string comment = "# --2  # SELECT * FROM Kunden\r\n";
  const std::vector<std::string> common = {"--table=kunden", "--booleans=aktiv", "--sql=SELECT * FROM Kunden"};
  const auto run = [&](const std::string& type, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = common;
    args.push_back("--type=" + type);
    args.insert(args.end(), more.begin(), more.end());
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  };
  EXPECT_EQ(run("INSERT"), comment + "INSERT into kunden" + columns + tuples + ";\r\n\r\n");
  EXPECT_EQ(run("INSERT IGNORE"), comment + "INSERT ignore into kunden" + columns + tuples + ";\r\n\r\n");
  EXPECT_EQ(run("INSERT DUPLICATE", {"--keys=id,kundenname"}),
            comment + "INSERT into kunden" + columns + tuples +
                "\r\n ON DUPLICATE KEY UPDATE Preis=values(Preis),Seit=values(Seit),Aktiv=values(Aktiv),"
                "Notiz=values(Notiz),Bild=values(Bild);\r\n\r\n");
}

TEST_P(RealDriver, AppendAndAConfigurationFile) {
  WriteFile(dir_.File("shop.ini"),
            "[Settings]\nFile=shop.mdb\nOutput=shop.sql\nDriver=" + std::string(GetParam()) +
                "\n"
                "[Namen]\nType=TAB\nSql=SELECT Id, [Kunden Name] FROM Kunden\n"
                "[Preise]\nType=INSERT\nSql=SELECT Id, Preis FROM Kunden WHERE Id = 1\nTable=preise\n"
                "[Ende]\nType=APPEND\nSql=COMMIT;\n");
  const ProgramResult r = RunTablorn({"--config=shop.ini"}, "C", dir_.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      ReadFile(dir_.File("shop.sql")),
      "1\tM\xC3\xBC"
      "ller \"Max\"\t\r\n2\tO'Brien\t\r\n"
      "# --1  # SELECT Id, Preis FROM Kunden WHERE Id = 1\r\nINSERT into preise (Id,Preis) VALUES \r\n (1,12.5);\r\n"
      "#\r\nCOMMIT;\r\n");
}

INSTANTIATE_TEST_SUITE_P(Routes, RealDriver, ::testing::Values(kEngineDriver, kOdbcAccessDriver),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param) == kEngineDriver ? "Engine" : "OdbcRoute";
                         });

// Each route's failures end the run with its own message; neither falls
// back to the other.
void ExpectFailures(const std::string& directory,
                    const std::vector<std::pair<std::vector<std::string>, std::string>>& cases) {
  for (const auto& [args, message] : cases) {
    const ProgramResult r = RunTablorn(args, "C", directory);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // The driver's own text may hold a line feed; the report ends with CR LF.
    const std::string tail = message + "\r\n";
    ASSERT_GE(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << args[0];
  }
}

TEST(RouteFailures, OdbcRouteEndsTheRunWithTheDriversMessage) {
  TempDir dir;
  WriteMdb(kShop, dir.File("shop.mdb"));
  const std::string odbc = std::string("--driver=") + kOdbcAccessDriver;
  ExpectFailures(
      dir.Path(),
      {{{odbc, "--sql=SELECT * FROM Nope", "shop.mdb"},
        "Could not execute statement. ODBC error details: LastReturnCode: SQL_ERROR; "
        "Record 1: SqlState: ; NativeError: 1; Message: Couldn't parse SQL\n;"},
       {{odbc, "--sql=SELECT * FROM Kunden", "missing.mdb"},
        "Could not connect with connection string "
        "\"DBQ=missing.mdb;DRIVER=MDBTools Access Driver;\". ODBC error details: LastReturnCode: SQL_ERROR;"},
       {{"--sql=SELECT * FROM Kunden", "--driver=No Such Driver", "--user=u", "--password=secret", "shop.mdb"},
        "Could not connect with connection string \"DBQ=shop.mdb;UID=u;DRIVER=No Such Driver;UID=u;PWD=***;\". "
        "ODBC error details: LastReturnCode: SQL_ERROR; Record 1: SqlState: 01000; NativeError: 0; "
        "Message: [unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not found;"}});
}

TEST(RouteFailures, EngineNamesTheFileTheTableOrThePlace) {
  TempDir dir;
  WriteMdb(kShop, dir.File("shop.mdb"));
  WriteFile(dir.File("notes.mdb"), "not a database\n");
  ExpectFailures(
      dir.Path(),
      {{{"--sql=SELECT * FROM Nope", "shop.mdb"},
        "The table or query 'Nope' does not exist in the database (at position 15 of the SQL statement)"},
       {{"--sql=SELECT Nope FROM Kunden", "shop.mdb"}, "Unknown column 'Nope' (at position 8 of the SQL statement)"},
       {{"--sql=SELECT Foo(Id) FROM Kunden", "shop.mdb"},
        "Undefined function 'Foo' in expression (at position 8 of the SQL statement)"},
       {{"--sql=SELECT Id FROM Kunden WHERE", "shop.mdb"},
        "Syntax error in SQL statement at position 28: expected an expression, found the end of the statement."},
       {{"--sql=SELECT * FROM Kunden", "missing.mdb"}, "The database file \"missing.mdb\" does not exist."},
       {{"--sql=SELECT * FROM Kunden", "notes.mdb"}, "\"notes.mdb\" is not an Access database (unknown file header)"}});
}

}  // namespace
}  // namespace tablorn::test
