// Access SQL forms run over small tables: each statement with the rows
// Access gives for it.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine_tables.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

struct Case {
  const char* sql;
  std::vector<std::string> rows;
};

// Every case runs on the tables in memory and on the same tables in an
// Access file, read by the engine's virtual tables.
void RunCases(const std::vector<Case>& cases) {
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(kTables, backend);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.sql);
      try {
        EXPECT_EQ(db.Run(c.sql).rows, c.rows);
      } catch (const Error& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

TEST(Dialect, HelpExamplesAndNames) {
  RunCases({
      {"SELECT * FROM table1 inner join table2 on (table2.id=table1.id);", {"1|x|1|p"}},
      {"SELECT * FROM table3 WHERE timestamp>\"2026-12-16\"", {"2|2026-12-17 10:00:00"}},
      {"SELECT * FROM table3 WHERE timestamp>\"12/16/26\"", {"2|2026-12-17 10:00:00"}},
      {"SELECT [Name] FROM [Kunden] WHERE [Id] = 3", {"Schmidt"}},
      {"SELECT `Name` FROM `Kunden` WHERE Kunden.Id = 3", {"Schmidt"}},
      {"SELECT k.Name FROM Kunden AS k WHERE k!Id = 3", {"Schmidt"}},
      {"SELECT k.Name FROM Kunden k WHERE [k].[Id] = 3", {"Schmidt"}},
      {"SELECT Id * 2 AS Doppelt FROM Kunden WHERE Doppelt > 8", {"10"}},
      {"SELECT \"it's\", 'say \"hi\"', 'it''s', \"a \"\"b\"\"\" FROM One;", {"it's|say \"hi\"|it's|a \"b\""}},
      {"select distinctrow id from TABLE1 order by ID desc", {"2", "1"}},
  });
}

TEST(Dialect, LiteralsAndOperators) {
  RunCases({
      {"SELECT Id FROM Kunden WHERE Seit < #1/1/2020#", {"4"}},
      {"SELECT Id FROM Kunden WHERE Seit = #2024-02-29 8:00:00 AM#", {"5"}},
      {"SELECT Id FROM Kunden WHERE Seit > '2030-01-01'", {"2"}},
      {"SELECT Id FROM Kunden WHERE Seit BETWEEN #1/1/2020# AND #12/31/2024# ORDER BY Id", {"1", "5"}},
      {"SELECT Id FROM Kunden WHERE Aktiv = True ORDER BY Id", {"1", "3", "5"}},
      {"SELECT Id FROM Kunden WHERE Aktiv = Yes AND Id > 1 ORDER BY Id", {"3", "5"}},
      {"SELECT Id FROM Kunden WHERE Aktiv <> On ORDER BY Id", {"2", "4"}},
      {"SELECT Id FROM Kunden WHERE NOT Aktiv ORDER BY Id", {"2", "4"}},
      {"SELECT Id FROM Kunden WHERE Aktiv = False OR Id = 1 ORDER BY Id", {"1", "2", "4"}},
      {"SELECT Id FROM Kunden WHERE Stadt IS NULL", {"5"}},
      {"SELECT Count(*) FROM Kunden WHERE Umsatz IS NOT NULL", {"4"}},
      {"SELECT Id FROM Kunden WHERE Id IN (1, 3) ORDER BY Id", {"1", "3"}},
      {"SELECT Id FROM Kunden WHERE Stadt IN ('berlin') ORDER BY Id", {"1", "3"}},
      {"SELECT Id FROM Kunden WHERE Id NOT IN (1, 2, 3) ORDER BY Id", {"4", "5"}},
      {"SELECT Id FROM Kunden WHERE Id NOT BETWEEN 2 AND 4 ORDER BY Id", {"1", "5"}},
      {"SELECT Name & ' (' & Stadt & ')' AS Label FROM Kunden WHERE Id = 5", {"Özdemir ()"}},
      {"SELECT Id Mod 2, Id \\ 2, Id ^ 2, Id / 2 FROM Kunden WHERE Id = 3", {"1|1|9|1.5"}},
      {"SELECT Seit + 1, Seit - #1/1/2024# FROM Kunden WHERE Id = 5", {"2024-03-01 08:00:00|59.3333333333358"}},
      {"SELECT Id = 1, Aktiv, Id > 1 AND Aktiv FROM Kunden WHERE Id = 3", {"False|True|True"}},
  });
}

TEST(Dialect, TextComparesWithoutCase) {
  RunCases({
      {"SELECT Id FROM Kunden WHERE Name = 'müller gmbh' ORDER BY Id", {"1", "4"}},
      {"SELECT Id FROM Kunden WHERE Name LIKE 'M*' ORDER BY Id", {"1", "2", "4"}},
      {"SELECT Id FROM Kunden WHERE Name LIKE 'm?ller*' ORDER BY Id", {"1", "4"}},
      {"SELECT Id FROM Kunden WHERE Name LIKE '[!a-n]*' ORDER BY Id", {"3", "5"}},
      {"SELECT Id FROM Kunden WHERE Name NOT LIKE '*g*' ORDER BY Id", {"3", "5"}},
      {"SELECT Id FROM Kunden WHERE Name > 'mz' ORDER BY Id", {"3", "5"}},
      {"SELECT Name FROM Kunden ORDER BY Name, Id", {"Meier AG", "Müller GmbH", "müller gmbh", "Özdemir", "Schmidt"}},
      {"SELECT Umsatz FROM Kunden ORDER BY Umsatz", {"Null", "50", "200", "300", "1500.5"}},
      {"SELECT Umsatz FROM Kunden ORDER BY Umsatz DESC", {"1500.5", "300", "200", "50", "Null"}},
      {"SELECT DISTINCT Stadt FROM Kunden ORDER BY Stadt", {"Null", "Berlin", "Hamburg", "München"}},
      {"SELECT Count(*) FROM (SELECT DISTINCT Name FROM Kunden) AS d", {"4"}},
      {"SELECT Name, Count(*) FROM Kunden GROUP BY Name HAVING Count(*) > 1", {"Müller GmbH|2"}},
      {"SELECT Count(*) FROM (SELECT 'A' AS x FROM table1 UNION SELECT 'a' FROM table2) AS u", {"1"}},
  });
}

TEST(Dialect, GroupsAndAggregates) {
  RunCases({
      {"SELECT Stadt, Count(*) AS n FROM Kunden GROUP BY Stadt ORDER BY Stadt",
       {"Null|1", "Berlin|2", "Hamburg|1", "München|1"}},
      {"SELECT Sum(Betrag), Avg(Betrag), Min(Betrag), Max(Betrag), Count(Betrag) FROM Bestellungen",
       {"435.5|108.875|10|250.5|4"}},
      {"SELECT StDev(Betrag), Var(Betrag), StDevP(Betrag), VarP(Betrag) FROM Bestellungen",
       {"101.751637988454|10353.3958333333|88.1195033746786|7765.046875"}},
      {"SELECT StDev(Betrag), VarP(Betrag) FROM Bestellungen WHERE Nr = 10", {"Null|0"}},
      {"SELECT First(Name), Last(Name), First(Stadt), Last(Stadt) FROM Kunden", {"Müller GmbH|Özdemir|Berlin|Null"}},
      {"SELECT Min(Name), Max(Seit) FROM Kunden", {"Meier AG|2031-01-01"}},
      {"SELECT KundeId, Sum(Betrag) FROM Bestellungen GROUP BY KundeId HAVING Sum(Betrag) > 50 ORDER BY Sum(Betrag) "
       "DESC",
       {"1|350.5", "2|75"}},
      {"SELECT Count(Stadt), Count(*) FROM Kunden", {"4|5"}},
      {"SELECT Sum(Umsatz) FROM Kunden WHERE Id > 10", {"Null"}},
      // GROUP BY has no positions in Access: a number is a constant, one group.
      {"SELECT Count(*) FROM Kunden GROUP BY 1", {"5"}},
      {"SELECT Count(*) FROM Kunden GROUP BY -1", {"5"}},
      {"SELECT Stadt, Count(*) FROM Kunden WHERE Stadt IS NOT NULL GROUP BY 2, Stadt ORDER BY Stadt",
       {"Berlin|2", "Hamburg|1", "München|1"}},
  });
}

TEST(Dialect, JoinsAndSubqueries) {
  RunCases({
      {"SELECT Kunden.Id, Bestellungen.Nr FROM Kunden LEFT JOIN Bestellungen ON Kunden.Id = Bestellungen.KundeId "
       "ORDER BY Kunden.Id, Bestellungen.Nr",
       {"1|10", "1|11", "2|12", "3|Null", "4|Null", "5|Null"}},
      {"SELECT Bestellungen.Nr, Kunden.Name FROM Kunden RIGHT JOIN Bestellungen ON Kunden.Id = Bestellungen.KundeId "
       "ORDER BY Nr",
       {"10|Müller GmbH", "11|Müller GmbH", "12|Meier AG", "13|Null"}},
      {"SELECT k.Name, b.Nr, t.a FROM (Kunden AS k INNER JOIN Bestellungen AS b ON k.Id = b.KundeId) "
       "INNER JOIN table1 AS t ON t.id = k.Id ORDER BY b.Nr",
       {"Müller GmbH|10|x", "Müller GmbH|11|x", "Meier AG|12|y"}},
      {"SELECT t.a, k.Name FROM table1 AS t INNER JOIN (Kunden AS k INNER JOIN Bestellungen AS b "
       "ON (k.Id = b.KundeId AND b.Betrag > 80)) ON t.id = k.Id ORDER BY b.Nr",
       {"x|Müller GmbH", "x|Müller GmbH"}},
      {"SELECT DISTINCTROW Kunden.Name FROM Kunden INNER JOIN Bestellungen ON Kunden.Id = Bestellungen.KundeId "
       "ORDER BY Kunden.Name",
       {"Meier AG", "Müller GmbH"}},
      {"SELECT table1.a, table2.b FROM table1, table2 WHERE table1.id = table2.id", {"x|p"}},
      {"SELECT Id FROM Kunden WHERE Id IN (SELECT KundeId FROM Bestellungen) ORDER BY Id", {"1", "2"}},
      {"SELECT Id FROM Kunden AS k WHERE EXISTS (SELECT * FROM Bestellungen WHERE KundeId = k.Id AND Betrag < 80)",
       {"2"}},
      {"SELECT Name, (SELECT Count(*) FROM Bestellungen WHERE KundeId = Kunden.Id) AS n FROM Kunden WHERE Id <= 2 "
       "ORDER BY Id",
       {"Müller GmbH|2", "Meier AG|1"}},
      {"SELECT x.Name FROM (SELECT Name, Id FROM Kunden WHERE Aktiv) AS x WHERE x.Id > 1 ORDER BY x.Id",
       {"Schmidt", "Özdemir"}},
      {"SELECT a FROM table1 UNION SELECT b FROM table2 ORDER BY a", {"p", "q", "x", "y"}},
      {"SELECT id FROM table1 UNION ALL SELECT id FROM table2 ORDER BY id DESC", {"3", "2", "1", "1"}},
  });
}

// ANY/SOME/ALL with SQL's three values: the NOT cases fail when the
// comparison gives Null rather than False.
TEST(Dialect, QuantifiedComparisons) {
  RunCases({
      {"SELECT Id FROM Kunden WHERE Id > ANY (SELECT KundeId FROM Bestellungen) ORDER BY Id", {"2", "3", "4", "5"}},
      {"SELECT Id FROM Kunden WHERE Id = SOME (SELECT KundeId FROM Bestellungen) ORDER BY Id", {"1", "2"}},
      {"SELECT Id FROM Kunden WHERE Id < ALL (SELECT KundeId FROM Bestellungen WHERE KundeId > 1)", {"1"}},
      {"SELECT Id FROM Kunden WHERE Id > ALL (SELECT KundeId FROM Bestellungen WHERE Betrag > 1000) ORDER BY Id",
       {"1", "2", "3", "4", "5"}},
      {"SELECT Id FROM Kunden WHERE Id = ANY (SELECT KundeId FROM Bestellungen WHERE Betrag > 1000)", {}},
      {"SELECT Id FROM Kunden WHERE 'berlin' = ALL (SELECT Stadt FROM Kunden WHERE Id IN (1, 3)) AND Id = 1", {"1"}},
      {"SELECT Id FROM Kunden WHERE NOT ('Berlin' = ALL (SELECT Stadt FROM Kunden WHERE Id IN (1, 3, 5))) AND Id = 1",
       {}},
      {"SELECT Id FROM Kunden WHERE NOT ('Hamburg' = ANY (SELECT Stadt FROM Kunden WHERE Id IN (1, 5))) AND Id = 1",
       {}},
      {"SELECT Id FROM Kunden AS k WHERE 100 < ANY (SELECT Betrag FROM Bestellungen WHERE KundeId = k.Id)", {"1"}},
  });
}

TEST(Dialect, TopKeepsTiesAndPercent) {
  RunCases({
      {"SELECT TOP 2 Id FROM Kunden ORDER BY Umsatz DESC", {"1", "4"}},
      {"SELECT TOP 1 Stadt FROM Kunden WHERE Stadt IS NOT NULL ORDER BY Stadt", {"Berlin", "Berlin"}},
      {"SELECT TOP 50 PERCENT Id FROM Kunden ORDER BY Id", {"1", "2", "3"}},
      {"SELECT TOP 1 PERCENT Id FROM Kunden ORDER BY Id DESC", {"5"}},
      {"SELECT TOP 3 Id FROM Kunden", {"1", "2", "3"}},
      {"SELECT DISTINCT TOP 2 Stadt FROM Kunden WHERE Stadt IS NOT NULL ORDER BY Stadt DESC", {"München", "Hamburg"}},
      {"SELECT Id FROM Kunden WHERE Id IN (SELECT TOP 2 Id FROM Kunden ORDER BY Id DESC) ORDER BY Id", {"4", "5"}},
      {"SELECT TOP 1 KundeId, Sum(Betrag) AS s FROM Bestellungen GROUP BY KundeId ORDER BY Sum(Betrag)", {"9|10"}},
      {"SELECT TOP 1 a FROM table1 UNION SELECT TOP 1 b FROM table2 ORDER BY a", {"p", "x"}},
  });
}

// ORDER BY n sorts by the n-th item, also where the sort happens inside a
// ranking (TOP), on DISTINCT items, groups and a UNION.
TEST(Dialect, OrderByPosition) {
  RunCases({
      {"SELECT TOP 2 KundeId, Count(*) AS N FROM Bestellungen GROUP BY KundeId ORDER BY 2 DESC, 1", {"1|2", "2|1"}},
      {"SELECT TOP 1 KundeId, Sum(Betrag) FROM Bestellungen GROUP BY KundeId ORDER BY 2", {"9|10"}},
      // Ö sorts as O (the General sort order).
      {"SELECT TOP 2 Id, Name FROM Kunden ORDER BY 2 DESC", {"3|Schmidt", "5|Özdemir"}},
      {"SELECT DISTINCT TOP 2 Stadt FROM Kunden WHERE Stadt IS NOT NULL ORDER BY 1", {"Berlin", "Hamburg"}},
      {"SELECT DISTINCT Stadt FROM Kunden ORDER BY 1 DESC", {"München", "Hamburg", "Berlin", "Null"}},
      {"SELECT KundeId, Sum(Betrag) FROM Bestellungen GROUP BY KundeId ORDER BY 2 DESC", {"1|350.5", "2|75", "9|10"}},
      {"SELECT a FROM table1 UNION SELECT b FROM table2 ORDER BY 1 DESC", {"y", "x", "q", "p"}},
      {"SELECT id, a FROM table1 UNION ALL SELECT id, b FROM table2 ORDER BY 1 DESC, 2", {"3|q", "2|y", "1|p", "1|x"}},
      // A negative number is no position: a constant key, then the next one.
      {"SELECT TOP 2 Id, Name FROM Kunden ORDER BY -1, 2 DESC", {"3|Schmidt", "5|Özdemir"}},
      {"SELECT Id FROM Kunden WHERE Id < 3 ORDER BY -1, Id DESC", {"2", "1"}},
  });
}

// Forms Jet writes and Access accepts: a derived table in brackets with a
// point, a subquery without alias, HAVING without GROUP BY (one group).
TEST(Dialect, JetFormsOfDerivedTablesAndHaving) {
  RunCases({
      {"SELECT T.Stadt FROM [SELECT Stadt FROM Kunden WHERE Id < 3]. AS T ORDER BY T.Stadt", {"Berlin", "Hamburg"}},
      {"SELECT Count(*) FROM [SELECT DISTINCT Stadt FROM Kunden].", {"4"}},
      {"SELECT Max(Id) FROM (SELECT Id FROM Kunden WHERE Aktiv)", {"5"}},
      {"SELECT Count(*) AS N FROM Kunden HAVING Count(*) > 3", {"5"}},
      {"SELECT Count(*) AS N FROM Kunden HAVING Count(*) > 5", {}},
      {"SELECT 'x' FROM Kunden HAVING Sum(Umsatz) > 2000", {"x"}},
      {"SELECT Count(*) FROM Kunden WHERE Id > 10 HAVING Count(*) = 0", {"0"}},
      {"SELECT Sum(Betrag) AS S FROM Bestellungen HAVING Min(Betrag) >= 10 ORDER BY 1", {"435.5"}},
      // Expressions without FROM: one row.
      {"SELECT 1 + 1, 'a' & 'b' AS x;", {"2|ab"}},
      {"SELECT 1 WHERE 0 = 1", {}},
      {"SELECT 1 UNION SELECT 2 ORDER BY 1 DESC", {"2", "1"}},
      {"SELECT (SELECT Count(*) FROM Kunden) AS n", {"5"}},
  });
}

}  // namespace
}  // namespace tablorn::engine::testing
