// Output type MYSQL: one statement translated, run on MariaDB over the DUMP's tables, gives the engine's rows; a
// statement without a MySQL form is an error naming the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_test_support.h"
#include "normal_rows.h"
#include "support/mariadb_server.h"
#include "support/temp_dir.h"

namespace tablorn::test {
namespace {

class MysqlOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    WriteMdb(ReadFile(std::string(TABLORN_EXAMPLES_DIR) + "/shop.txt"), dir_->File("shop.mdb"));
    const ProgramResult dumped = RunTablorn({"--type=DUMP", "--output=dump.sql", "shop.mdb"}, "C", dir_->Path());
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    CreateDatabase("single");
    const ProgramResult load = Server().Load("single", dir_->File("dump.sql"), "STRICT_ALL_TABLES,ONLY_FULL_GROUP_BY");
    ASSERT_EQ(load.exitCode, 0) << load.err;
  }
  static void TearDownTestSuite() { delete dir_; }

  static ProgramResult Run(const std::string& sql) {
    return RunTablorn({"--type=MYSQL", "--sql=" + sql, "shop.mdb"}, "C", dir_->Path());
  }
  static std::string Path() { return dir_->File("shop.mdb"); }

 private:
  static TempDir* dir_;
};
TempDir* MysqlOutput::dir_ = nullptr;

TEST_F(MysqlOutput, StatementsGiveTheEnginesRowsOnTheServer) {
  struct Case {
    const char* access;
    bool ordered;
  };
  const Case cases[] = {
      {"SELECT k.Name, a.Bezeichnung, b.Menge * b.Einzelpreis AS Betrag FROM (Bestellungen AS b INNER JOIN Kunden AS "
       "k ON b.KundenNr = k.KundenNr) INNER JOIN Artikel AS a ON b.ArtikelNr = a.ArtikelNr ORDER BY b.BestellNr",
       true},
      {"SELECT Ort, Stammkunde, Rabatt * 100 AS Prozent FROM Kunden WHERE Land = 'DEUTSCHLAND' OR Name LIKE 'd*'",
       false},
      {"SELECT TOP 3 Bezeichnung, Preis FROM Artikel ORDER BY Preis DESC", true},
      {"SELECT Kategorie, Count(*) AS N, Sum(Lagerbestand) AS Lager, Avg(Preis) AS Mittel FROM Artikel GROUP BY "
       "Kategorie HAVING Count(*) > 0",
       false},
      {"SELECT Name & ', ' & Vorname AS Voll, Format([Kunde seit], 'dd.mm.yyyy') AS Seit, DateDiff('yyyy', [Kunde "
       "seit], #2024-01-01#) AS Jahre FROM Kunden",
       false},
      {"SELECT KundenNr, Bemerkung FROM Kunden WHERE Bemerkung Is Not Null ORDER BY KundenNr", true},
      {"SELECT Ort AS Wo FROM Kunden UNION SELECT Kategorie FROM Artikel", false},
      {"SELECT * FROM [Umsatz je Kunde]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access);
    const ProgramResult r = Run(c.access);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string sql = r.out;
    while (!sql.empty() && (sql.back() == '\n' || sql.back() == '\r')) sql.pop_back();
    ASSERT_EQ(sql.find('\n'), std::string::npos) << "one line";
    ASSERT_EQ(sql.back(), ';');
    const Rows engine = EngineRows(Path(), c.access);
    EXPECT_FALSE(engine.rows.empty());
    const std::vector<std::string> server = ServerRows("single", sql, engine.cells);
    EXPECT_EQ(c.ordered ? server : Sorted(server), c.ordered ? engine.rows : Sorted(engine.rows));
  }
}

TEST_F(MysqlOutput, AStatementWithoutMysqlFormIsAnErrorWithTheReason) {
  const ProgramResult r = Run("SELECT First(Name) FROM Kunden");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out.find("SELECT"), std::string::npos) << "no statement written";
  EXPECT_NE(r.err.find("the statement has no MySQL form: Access's First takes the value of the first or last record"),
            std::string::npos)
      << r.err;
}

// An unknown table is the engine's own error, as when the statement runs.
TEST_F(MysqlOutput, AStatementTheEngineCannotRunIsItsError) {
  const ProgramResult r = Run("SELECT * FROM Nirgends");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("The table or query 'Nirgends' does not exist in the database"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("no MySQL form"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tablorn::test
