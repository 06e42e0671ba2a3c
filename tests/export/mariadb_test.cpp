// Acceptance with a real client: the INSERT output of a table with every
// Access column type loads into a MariaDB server and gives the values back.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "export/mysql_reserved.h"
#include "export_test_support.h"
#include "mariadb_server.h"

extern char** environ;

namespace tablorn::test {
namespace {

const char* const kDescription =
    "#table Alle Typen\n"
    "Id:Long\tName:Text(40)\tKlein:Byte\tMenge:Integer\tPreis:Currency\tWert:Double\tFaktor:Single\t"
    "Seit:DateTime\tAktiv:YesNo\tNotiz:Memo\tBild:OLE\tKennung:GUID\tBetrag:Decimal(10,2)\n"
    "1\tM\xC3\xBCller \"Max\"\t200\t-5\t12.5\t0.1\t1.5\t2015-12-24 10:30:00\tyes\t"
    "Zeile 1\\r\\nZeile 2 C:\\\\new\\t'x'\t0x414200435C6E\t{6F9619FF-8B86-D011-B42D-00C04FC964FF}\t123.45\n"
    "2\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\tno\t\\N\t\\N\t\\N\t\\N\n"
    "3\tit's \xC2\xBD \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC\t0\t32767\t-0.0001\t-2.5e-7\t0.25\t1999-12-31\tno\t"
    "back\\\\slash \"quoted\" \\\\N; -- # /*\t0x00FF27\t\\N\t-0.01\n";

const char* const kCreateTable =
    "CREATE TABLE alle (Id INT PRIMARY KEY, Name VARCHAR(40), Klein TINYINT UNSIGNED, Menge SMALLINT, "
    "Preis DECIMAL(19,4), Wert DOUBLE, Faktor FLOAT, Seit DATETIME, Aktiv TINYINT, Notiz TEXT, Bild BLOB, "
    "Kennung CHAR(38), Betrag DECIMAL(10,2)) CHARACTER SET utf8mb4";

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    out += digits;
  }
  return out;
}

// Through the built-in engine (the default driver name) and the ODBC route
// (the Access driver's second name); they differ only in the GUID's text,
// which the driver gives without the braces Access writes.
struct Route {
  const char* driver;
  const char* guid;
};

class MariaDbAcceptance : public ::testing::TestWithParam<Route> {};

TEST_P(MariaDbAcceptance, InsertOutputLoadsAndGivesTheSourceValuesBack) {
  TempDir dir;
  WriteMdb(kDescription, dir.File("alle.mdb"));
  // An ISO date picture, as MariaDB reads dates; its decimal comma shows
  // that numbers are still written with a point.
  const ProgramResult exported =
      RunTablorn({"--driver=" + std::string(GetParam().driver), "--type=INSERT", "--table=alle", "--booleans=*",
                  "--mod=2", "--sql=SELECT * FROM [Alle Typen]", "--output=alle.sql", "alle.mdb"},
                 "sv_SE.UTF-8", dir.Path());
  ASSERT_EQ(exported.exitCode, 0) << exported.err;

  const MariaDb& server = Server();
  CreateDatabase("shop");
  ASSERT_EQ(server.Client({"shop", "-e", kCreateTable}).exitCode, 0);
  const ProgramResult load = server.Client({"shop", "-e", "source " + dir.File("alle.sql")});
  ASSERT_EQ(load.exitCode, 0) << load.err << ReadFile(dir.File("alle.sql"));

  const ProgramResult rows = server.Client(
      {"shop", "-e",
       "SELECT Id, HEX(Name), Klein, Menge, Preis, Wert, Faktor, Seit, Aktiv, HEX(Notiz), HEX(Bild), Kennung, "
       "Betrag FROM alle ORDER BY Id"});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  // As the source holds them, with the CR LF of the memo loaded as LF.
  const std::string expected =
      "1\t" + Hex("M\xC3\xBCller \"Max\"") + "\t200\t-5\t12.5000\t0.1\t1.5\t2015-12-24 10:30:00\t1\t" +
      Hex("Zeile 1\nZeile 2 C:\\new\t'x'") + "\t414200435C6E\t" + GetParam().guid + "\t123.45\n" +
      "2\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\t0\tNULL\tNULL\tNULL\tNULL\n" + "3\t" +
      Hex("it's \xC2\xBD \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC") +
      "\t0\t32767\t-0.0001\t-0.00000025\t0.25\t1999-12-31 00:00:00\t0\t" + Hex("back\\slash \"quoted\" \\N; -- # /*") +
      "\t00FF27\tNULL\t-0.01\n";
  EXPECT_EQ(rows.out, expected);
}

// Yes/No values load as 1 and 0 into a BOOLEAN (TINYINT) column whether or
// not the server is strict: as TRUE/FALSE by default, as 1/0 when listed.
TEST_P(MariaDbAcceptance, YesNoLoadsInStrictAndNonStrictMode) {
  TempDir dir;
  WriteMdb(kDescription, dir.File("alle.mdb"));
  const MariaDb& server = Server();
  for (const char* booleans : {"--booleans=-", "--booleans=*"}) {
    const ProgramResult exported =
        RunTablorn({"--driver=" + std::string(GetParam().driver), "--type=INSERT", "--table=yn", booleans,
                    "--sql=SELECT Id, Aktiv FROM [Alle Typen]", "--output=yn.sql", "alle.mdb"},
                   "C", dir.Path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    for (const char* mode : {"STRICT_ALL_TABLES", ""}) {
      SCOPED_TRACE(std::string(booleans) + " sql_mode '" + mode + "'");
      CreateDatabase("yn");
      ASSERT_EQ(server.Client({"yn", "-e", "CREATE TABLE yn (Id INT, Aktiv BOOLEAN)"}).exitCode, 0);
      const ProgramResult load = server.Client(
          {"yn", "-e",
           "SET SESSION sql_mode = '" + std::string(mode) + "'; source " + dir.File("yn.sql") + "; SHOW WARNINGS"});
      ASSERT_EQ(load.exitCode, 0) << load.err << ReadFile(dir.File("yn.sql"));
      EXPECT_EQ(load.out, "") << ReadFile(dir.File("yn.sql"));
      const ProgramResult rows = server.Client({"yn", "-e", "SELECT Id, Aktiv FROM yn ORDER BY Id"});
      EXPECT_EQ(rows.out, "1\t1\n2\t0\n3\t0\n");
    }
  }
}

// Column names that are no plain identifiers, texts of digits and dates on
// both sides of 1900 and 2000, exported under the C locale.
const char* const kNamesAndDates =
    "#table Kunden\n"
    "Id:Long\t\xD0\x98\xD0\xBC\xD1\x8F:Text(20)\t\xE6\x97\xA5\xE4\xBB\x98:DateTime\tDefault:Text(10)\t"
    "Numeric:Double\tKey:Long\tOrder:Text(10)\tKunden Nr:Text(10)\tKunden-Nr:Text(10)\tPlz:Text(5)\t"
    "Seit:DateTime\n"
    "1\t\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\t1899-12-30 10:30:00\tdef\t1.5\t10\tasc\t007\t0042\t01307\t"
    "1899-12-31\n"
    "2\t\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\t2038-01-19 03:14:07\t\\N\t-2.25\t11\t\\N\t1\t000\t00000\t"
    "2000-01-01\n"
    "3\t\\N\t2099-12-31 23:59:59\t0\t0\t12\t0\t-0\t.5\t08150\t\\N\n";

const char* const kCreateKunden =
    "CREATE TABLE kunden (Id INT PRIMARY KEY, `\xD0\x98\xD0\xBC\xD1\x8F` VARCHAR(20), "
    "`\xE6\x97\xA5\xE4\xBB\x98` DATETIME, `Default` VARCHAR(10), `Numeric` DOUBLE, `Key` INT, "
    "`Order` VARCHAR(10), KundenNr VARCHAR(10), KundenNr_1 VARCHAR(10), Plz VARCHAR(5), Seit DATETIME) "
    "CHARACTER SET utf8mb4";

TEST_P(MariaDbAcceptance, NamesDigitTextsAndDatesLoadAsTheyWere) {
  TempDir dir;
  WriteMdb(kNamesAndDates, dir.File("kunden.mdb"));
  const auto exportAs = [&](const std::string& type, const std::string& file, const std::string& keys) {
    const ProgramResult r =
        RunTablorn({"--driver=" + std::string(GetParam().driver), "--type=" + type, "--table=kunden", "--keys=" + keys,
                    "--mod=2", "--sql=SELECT * FROM Kunden", "--output=" + file, "kunden.mdb"},
                   "C", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
  };
  exportAs("INSERT", "kunden.sql", "Id");
  exportAs("insert duplicate", "again.sql", "*");

  const MariaDb& server = Server();
  CreateDatabase("names");
  ASSERT_EQ(server.Client({"names", "-e", kCreateKunden}).exitCode, 0);
  for (const char* file : {"kunden.sql", "again.sql"}) {
    // The second file holds the same rows: its update clause must load and
    // leave them as they are.
    const ProgramResult load = server.Client({"names", "-e", "source " + dir.File(file)});
    ASSERT_EQ(load.exitCode, 0) << file << ": " << load.err << ReadFile(dir.File(file));
  }
  const ProgramResult rows = server.Client(
      {"names", "-e",
       "SELECT Id, HEX(`\xD0\x98\xD0\xBC\xD1\x8F`), `\xE6\x97\xA5\xE4\xBB\x98`, `Default`, `Numeric`, `Key`, "
       "`Order`, KundenNr, KundenNr_1, Plz, Seit FROM kunden ORDER BY Id"});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  // The description's values.
  EXPECT_EQ(rows.out, "1\t" + Hex("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD") +
                          "\t1899-12-30 10:30:00\tdef\t1.5\t10\tasc\t007\t0042\t01307\t1899-12-31 00:00:00\n"
                          "2\t" +
                          Hex("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0") +
                          "\t2038-01-19 03:14:07\tNULL\t-2.25\t11\tNULL\t1\t000\t00000\t2000-01-01 00:00:00\n"
                          "3\tNULL\t2099-12-31 23:59:59\t0\t0\t12\t0\t-0\t.5\t08150\tNULL\n");
}

TEST(MariaDbNames, EveryKeywordThatIsNotReservedHereIsAPlainColumnName) {
  const MariaDb& server = Server();
  CreateDatabase("words");
  const ProgramResult words = server.Client({"-e", "SELECT WORD FROM INFORMATION_SCHEMA.KEYWORDS"});
  ASSERT_EQ(words.exitCode, 0) << words.err;
  std::string columns;
  int count = 0;
  for (size_t at = 0, end; at < words.out.size(); at = end + 1) {
    end = words.out.find('\n', at);
    const std::string word = words.out.substr(at, end - at);
    const bool plain = !word.empty() &&
                       word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") == std::string::npos &&
                       !(word[0] >= '0' && word[0] <= '9');
    if (!plain || IsMySqlReservedWord(word)) continue;
    columns += (columns.empty() ? "" : ", ") + word + " INT";
    ++count;
  }
  ASSERT_GT(count, 300);
  const ProgramResult create = server.Client({"words", "-e", "CREATE TABLE t (" + columns + ")"});
  EXPECT_EQ(create.exitCode, 0) << create.err;
}
INSTANTIATE_TEST_SUITE_P(Routes, MariaDbAcceptance,
                         ::testing::Values(Route{"Microsoft Access Driver (*.mdb, *.accdb)",
                                                 "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"},
                                           Route{kOdbcAccessDriver, "6F9619FF-8B86-D011-B42D-00C04FC964FF"}),
                         [](const ::testing::TestParamInfo<Route>& param) {
                           return param.index == 0 ? std::string("Engine") : std::string("OdbcRoute");
                         });

}  // namespace
}  // namespace tablorn::test
