// Saved queries: their SQL rebuilt from the rows Access keeps in
// MSysQueries, and statements that name them like tables.
#include <gtest/gtest.h>

#include "engine/saved_query_sql.h"
#include "engine_fixture.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

using detail::QueryRow;
const std::nullopt_t N = std::nullopt;

std::string Rebuilt(const std::vector<QueryRow>& rows) {
  try {
    return detail::RebuildQuerySql(rows);
  } catch (const Error& e) {
    return std::string("Error: ") + e.what();
  }
}

TEST(SavedQuerySql, RebuildsEachClause) {
  const QueryRow select{1, 1, N, N, N};
  // clang-format off
  const std::vector<std::pair<std::vector<QueryRow>, std::string>> cases = {
      {{select, {6, 0, "Name", N, N}, {6, 0, "Id*2", "Twice", N}, {5, 0, N, "Kunden", N}},
       "SELECT Name, Id*2 AS [Twice] FROM [Kunden]"},
      {{select, {3, 0x01 | 0x02, N, N, N}, {5, 0, N, "Kunden", "k"}, {8, 0, "k.Id > 1", N, N},
        {11, 0, "Name", "D", N}, {11, 0, "Id", N, N}},
       "SELECT DISTINCT * FROM [Kunden] AS [k] WHERE k.Id > 1 ORDER BY Name DESC, Id"},
      {{select, {3, 0x10 | 0x20, N, "25", N}, {6, 0, "Stadt", N, N}, {6, 0, "Count(*)", "n", N},
        {5, 0, N, "Kunden", N}, {9, 0, "Stadt", N, N}, {10, 0, "Count(*) > 1", N, N}},
       "SELECT TOP 25 PERCENT Stadt, Count(*) AS [n] FROM [Kunden] GROUP BY Stadt HAVING Count(*) > 1"},
      {{select, {6, 0, "a.x", N, N}, {5, 0, N, "A", "a"}, {5, 0, N, "B", N}, {5, 0, N, "C", N},
        {7, 1, "a.id = B.id", "a", "B"}, {7, 1, "a.k = B.k", "a", "B"}, {7, 2, "B.id = C.id", "B", "C"}},
       "SELECT a.x FROM ([A] AS [a] INNER JOIN [B] ON (a.id = B.id) AND (a.k = B.k)) LEFT JOIN [C] ON (B.id = C.id)"},
      {{{1, 9, N, N, N}, {3, 2, N, N, N}, {5, 0, "SELECT a FROM t1 ", N, "X7YZ_____1"},
        {5, 0, "SELECT b FROM t2", N, "X7YZ_____2"}, {11, 0, "a", N, N}},
       "SELECT a FROM t1 UNION SELECT b FROM t2 ORDER BY a"},
      {{{1, 9, N, N, N}, {5, 0, "SELECT a FROM t1", N, "X7YZ_____1"}, {5, 0, "SELECT b FROM t2", N, "X7YZ_____2"}},
       "SELECT a FROM t1 UNION ALL SELECT b FROM t2"},
      {{{1, 4, N, N, N}}, "Error: it is an update query; only select, union and crosstab queries can be named in a statement"},
      {{{1, 6, N, N, N}, {6, 0, "Sum(x)", "S", N}, {6, 2, "a", N, N}, {6, 1, "b", N, N}, {5, 0, N, "T", N},
        {9, 2, "a", N, N}},
       "TRANSFORM Sum(x) AS [S] SELECT a FROM [T] GROUP BY a PIVOT b"},
      {{{1, 6, N, N, N}, {6, 0, "Sum(x)", N, N}, {6, 2, "a", N, N}, {6, 1, "b In (\"p\",\"q\")", N, N},
        {5, 0, N, "T", N}, {9, 2, "a", N, N}, {9, 1, "b", N, N}},
       "TRANSFORM Sum(x) SELECT a FROM [T] GROUP BY a PIVOT b In (\"p\",\"q\")"},
      {{{1, 6, N, N, N}, {6, 2, "a", N, N}, {5, 0, N, "T", N}}, "Error: its crosstab has no TRANSFORM or PIVOT"},
      {{select, {2, 10, N, "Which", N}, {2, 8, N, "[Von]", N}, {6, 0, "Which", N, N}},
       "PARAMETERS [Which] Text, [Von] DateTime; SELECT Which"},
      {{select, {4, 0, N, "C:\\other.mdb", N}, {5, 0, N, "T", N}}, "Error: it reads the tables of another database"},
      {{select, {5, 0, N, "A", N}, {7, 1, "A.x = Q.x", "A", "Q"}}, "Error: a join names 'Q', which is not among"},
      {{select, {4, 0, N, "", N}, {6, 0, "x", N, N}, {5, 0, N, "T", N}}, "SELECT x FROM [T]"},
      {{select, {4, 0, N, N, N}, {6, 0, "x", N, N}, {5, 0, "", "T", N}}, "SELECT x FROM [T]"},
      {{select, {5, 0, "C:\\db\\other.mdb", "T", N}}, "Error: it reads a table of another database (C:"},
  };
  // clang-format on
  for (const auto& [rows, expected] : cases) {
    const std::string got = Rebuilt(rows);
    EXPECT_EQ(got.substr(0, expected.size()), expected);
  }
}

// Without a type row (most Jet 4 files) MSysObjects.Flags tells the type;
// its low bits (hidden, system) do not change it.
TEST(SavedQuerySql, TypeFromObjectFlags) {
  const std::vector<QueryRow> select = {{6, 0, "x", N, N}, {5, 0, N, "T", N}};
  const std::vector<QueryRow> unionRows = {{5, 0, "SELECT a FROM t1", N, "X7YZ_____1"},
                                           {5, 0, "SELECT b FROM t2", N, "X7YZ_____2"}};
  const auto rebuilt = [](const std::vector<QueryRow>& rows, int flags) {
    try {
      return detail::RebuildQuerySql(rows, flags);
    } catch (const Error& e) {
      return std::string("Error: ") + e.what();
    }
  };
  EXPECT_EQ(rebuilt(select, 0), "SELECT x FROM [T]");
  EXPECT_EQ(rebuilt(select, 8), "SELECT x FROM [T]");
  EXPECT_EQ(rebuilt(select, 3), "SELECT x FROM [T]");
  EXPECT_EQ(rebuilt(unionRows, 128), "SELECT a FROM t1 UNION ALL SELECT b FROM t2");
  EXPECT_EQ(rebuilt(select, 48).substr(0, 24), "Error: it is an update q");
  EXPECT_EQ(rebuilt(select, 80).substr(0, 28), "Error: it is a make-table qu");
  // A type row wins over the flags.
  std::vector<QueryRow> typed = select;
  typed.insert(typed.begin(), QueryRow{1, 4, N, N, N});
  EXPECT_EQ(rebuilt(typed, 0).substr(0, 24), "Error: it is an update q");
}

// Queries as Access stores them, in an mkmdb file (see tools/mkmdb/README.md).
constexpr const char* kQueries = R"(#table Kunden
Id:Long	Name:Text(50)	Stadt:Text(30)
1	Müller	Berlin
2	Meier	Hamburg
3	Schmidt	Berlin
#table Bestellungen
Nr:Long	KundeId:Long	Betrag:Double
10	1	100
11	1	250.5
12	2	75
#query Berliner
1	1	\N	\N	\N
6	0	Id	\N	\N
6	0	Name	\N	\N
5	0	\N	Kunden	\N
8	0	Stadt = 'Berlin'	\N	\N
#query Umsatz je Kunde
1	1	\N	\N	\N
6	0	k.Name	\N	\N
6	0	Sum(b.Betrag)	Summe	\N
5	0	\N	Kunden	k
5	0	\N	Bestellungen	b
7	1	k.Id = b.KundeId	k	b
9	0	k.Name	\N	\N
#query Berliner mit Umsatz
1	1	\N	\N	\N
3	1	\N	\N	\N
5	0	\N	Berliner	\N
5	0	\N	Umsatz je Kunde	u
7	1	Berliner.Name = u.Name	Berliner	u
#query Alle Namen
1	9	\N	\N	\N
3	2	\N	\N	\N
5	0	SELECT Name FROM Kunden	\N	X7YZ_____1
5	0	SELECT Stadt FROM Kunden	\N	X7YZ_____2
11	0	Name	D	\N
#query Erhöhen
1	4	\N	\N	\N
#query Kaputt
1	1	\N	\N	\N
6	0	Nachname	\N	\N
5	0	\N	Kunden	\N
#query Kreis
1	1	\N	\N	\N
3	1	\N	\N	\N
5	0	\N	Kreis2	\N
#query Kreis2
1	1	\N	\N	\N
3	1	\N	\N	\N
5	0	\N	Kreis	\N
#query Ohne Typ
6	0	Name	\N	\N
5	0	\N	Kunden	\N
8	0	Id > 1	\N	\N
#query Ohne Typ Union
#flags 128
5	0	SELECT Id FROM Kunden WHERE Id = 1	\N	X7YZ_____1
5	0	SELECT Nr FROM Bestellungen WHERE Nr = 12	\N	X7YZ_____2
#query Hier
1	1	\N	\N	\N
4	0	\N	\e	\N
6	0	Name	\N	\N
5	0	\N	Kunden	\N
8	0	Stadt = 'Hamburg'	\N	\N
#query ~sq_fKunden
#flags 3
6	0	Id	\N	\N
5	0	\N	Kunden	\N
#query Anderswo
1	1	\N	\N	\N
4	0	\N	C:\\daten\\alt.mdb	\N
6	0	Name	\N	\N
5	0	\N	Kunden	\N
#query Ohne Typ Update
#flags 48
6	0	Name	\N	\N
5	0	\N	Kunden	\N
#table Codes
Code:Text(10)
a_b
axb
100%
1000
#query Mit Zeichen
1	1	\N	\N	\N
6	0	Code	\N	\N
5	0	\N	Codes	\N
8	0	Code Like '*_*' Or Code Like "100%"	\N	\N
)";

TEST(SavedQuery, NamedLikeTables) {
  const EngineFixture db(kQueries, Backend::kAccessFile);
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"SELECT * FROM Berliner ORDER BY Id", {"1|Müller", "3|Schmidt"}},
      {"SELECT b.Name FROM Berliner AS b WHERE b.Id > 1", {"Schmidt"}},
      {"SELECT * FROM [Umsatz je Kunde] ORDER BY Summe", {"Meier|75", "Müller|350.5"}},
      {"SELECT Id, Summe FROM [Berliner mit Umsatz]", {"1|350.5"}},
      {"SELECT * FROM [alle namen]", {"Schmidt", "Müller", "Meier", "Hamburg", "Berlin"}},
      {"SELECT Kunden.Name FROM Kunden INNER JOIN Berliner ON Kunden.Id = Berliner.Id ORDER BY 1",
       {"Müller", "Schmidt"}},
      {"SELECT * FROM [Ohne Typ] ORDER BY Name", {"Meier", "Schmidt"}},
      {"SELECT * FROM [Ohne Typ Union] ORDER BY 1", {"1", "12"}},
      {"SELECT * FROM Hier", {"Meier"}},
      {"SELECT * FROM [~sq_fKunden] WHERE Id < 3 ORDER BY Id", {"1", "2"}},
      // A saved query reads % and _ as themselves, as Access does; a
      // statement reads them as wildcards too, as ODBC statements do.
      {"SELECT * FROM [Mit Zeichen] ORDER BY Code", {"100%", "a_b"}},
      {"SELECT Code FROM Codes WHERE Code Like '*_*' Or Code Like '100%' ORDER BY Code",
       {"100%", "1000", "a_b", "axb"}},
  };
  for (const auto& [sql, rows] : cases) {
    try {
      EXPECT_EQ(db.Run(sql).rows, rows) << sql;
    } catch (const Error& e) {
      ADD_FAILURE() << sql << ": " << e.what();
    }
  }
  EXPECT_EQ(db.Run("SELECT * FROM [Umsatz je Kunde]").columns[1].type, ftFloat);
}

TEST(SavedQuery, ErrorsSayWhichQueryAndWhy) {
  const EngineFixture db(kQueries, Backend::kAccessFile);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"SELECT * FROM Erhöhen", "The saved query 'Erhöhen' cannot be used: it is an update query"},
      {"SELECT * FROM Kaputt", "The saved query 'Kaputt' cannot be used: Unknown column 'Nachname'"},
      {"SELECT * FROM Kreis",
       "The saved query 'Kreis' cannot be used: The saved query 'Kreis2' cannot be used: "
       "The saved query 'Kreis' cannot be used: it refers to itself"},
      {"SELECT * FROM Gibtsnicht", "The table or query 'Gibtsnicht' does not exist in the database"},
      {"SELECT * FROM Anderswo",
       "The saved query 'Anderswo' cannot be used: it reads the tables of another database (C:\\daten\\alt.mdb)"},
      {"SELECT * FROM [Ohne Typ Update]", "The saved query 'Ohne Typ Update' cannot be used: it is an update query"},
  };
  for (const auto& [sql, message] : cases) {
    std::string got = "(no error)";
    try {
      db.Run(sql);
    } catch (const Error& e) {
      got = e.what();
    }
    EXPECT_EQ(got.substr(0, std::string(message).size()), message) << sql << "\n  gave: " << got;
  }
}

}  // namespace
}  // namespace tablorn::engine::testing
