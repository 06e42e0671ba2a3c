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

#include "export_test_support.h"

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

// A MariaDB server of its own on a socket in a temporary directory, stopped
// when the object goes.
class MariaDb {
 public:
  MariaDb() {
    const std::string data = dir_.File("data");
    const std::string user = ::getpwuid(::geteuid())->pw_name;
    const ProgramResult init =
        RunProgram("/usr/bin/mariadb-install-db",
                   {"--no-defaults", "--datadir=" + data, "--user=" + user, "--auth-root-authentication-method=normal",
                    "--skip-test-db"});
    if (init.exitCode != 0) {
      error_ = "mariadb-install-db failed: " + init.err;
      return;
    }
    std::vector<std::string> args = {"/usr/sbin/mariadbd",        "--no-defaults",
                                     "--datadir=" + data,         "--socket=" + socket(),
                                     "--skip-networking",         "--user=" + user,
                                     "--pid-file=" + dir_.File("pid"), "--log-error=" + dir_.File("error.log")};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      error_ = "cannot start mariadbd";
      return;
    }
    for (int i = 0; i < 300; ++i) {
      if (Client({"-e", "SELECT 1"}).exitCode == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    error_ = "mariadbd did not answer: " + ReadFile(dir_.File("error.log"));
  }

  ~MariaDb() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
  }

  const std::string& error() const { return error_; }
  std::string socket() const { return dir_.File("mysqld.sock"); }

  ProgramResult Client(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--no-defaults", "--socket=" + socket(), "--user=root",
                               "--default-character-set=utf8mb4", "--batch", "--skip-column-names"});
    return RunProgram("/usr/bin/mariadb", args);
  }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string error_;
};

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

  const MariaDb server;
  ASSERT_EQ(server.error(), "");
  ASSERT_EQ(server.Client({"-e", "CREATE DATABASE shop"}).exitCode, 0);
  ASSERT_EQ(server.Client({"shop", "-e", kCreateTable}).exitCode, 0);
  const ProgramResult load = server.Client({"shop", "-e", "source " + dir.File("alle.sql")});
  ASSERT_EQ(load.exitCode, 0) << load.err << ReadFile(dir.File("alle.sql"));

  const ProgramResult rows = server.Client(
      {"shop", "-e",
       "SELECT Id, HEX(Name), Klein, Menge, Preis, Wert, Faktor, Seit, Aktiv, HEX(Notiz), HEX(Bild), Kennung, "
       "Betrag FROM alle ORDER BY Id"});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  const auto hex = [](const std::string& bytes) {
    std::string out;
    char digits[3];
    for (unsigned char c : bytes) {
      std::snprintf(digits, sizeof digits, "%02X", c);
      out += digits;
    }
    return out;
  };
  // As the source holds them, with the CR LF of the memo loaded as LF.
  const std::string expected =
      "1\t" + hex("M\xC3\xBCller \"Max\"") + "\t200\t-5\t12.5000\t0.1\t1.5\t2015-12-24 10:30:00\t1\t" +
      hex("Zeile 1\nZeile 2 C:\\new\t'x'") + "\t414200435C6E\t" + GetParam().guid + "\t123.45\n" +
      "2\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\t0\tNULL\tNULL\tNULL\tNULL\n" + "3\t" +
      hex("it's \xC2\xBD \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC") +
      "\t0\t32767\t-0.0001\t-0.00000025\t0.25\t1999-12-31 00:00:00\t0\t" +
      hex("back\\slash \"quoted\" \\N; -- # /*") + "\t00FF27\tNULL\t-0.01\n";
  EXPECT_EQ(rows.out, expected);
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
