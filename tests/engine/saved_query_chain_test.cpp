// Statements over saved queries that name saved queries: chains up to
// Access's 50 levels, queries used more than once, unions and crosstabs
// among them.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

// Q1 ... Qn, each adding 1 to X and S of the next; Qn reads One.
std::string Counting(int length) {
  std::string out = "#table One\nX:Long\tS:Text(10)\n1\ta\n2\tb\n";
  for (int k = 1; k <= length; ++k) {
    const std::string next = k < length ? "Q" + std::to_string(k + 1) : std::string("One");
    out += "#query Q" + std::to_string(k) +
           "\n1\t1\t\\N\t\\N\t\\N\n6\t0\tX + 1\tX\t\\N\n6\t0\tS & 'x'\tS\t\\N\n5\t0\t\\N\t" + next + "\t\\N\n";
  }
  return out;
}

TEST(SavedQueryChain, RunsToAccessDepth) {
  const std::string fifty(50, 'x');
  const struct {
    int length;
    std::string expected;
  } cases[] = {
      {14, "15|a" + fifty.substr(0, 14) + ";16|b" + fifty.substr(0, 14)},
      {50, "51|a" + fifty + ";52|b" + fifty},
      {51,
       "Error: The saved query 'Q1' cannot be used: its saved queries are nested more than 50 levels deep, as in "
       "Access (at 'Q51') (at position 15 of the SQL statement)"},
  };
  for (const auto& c : cases) {
    const EngineFixture db(Counting(c.length), Backend::kAccessFile);
    EXPECT_EQ(Outcome(db, "SELECT * FROM Q1 ORDER BY X"), c.expected) << c.length;
  }
  // The same query at every level of a second chain beside the first.
  const EngineFixture db(Counting(50), Backend::kAccessFile);
  EXPECT_EQ(Outcome(db, "SELECT a.X, b.X FROM Q1 AS a INNER JOIN Q26 AS b ON a.X = b.X + 25 ORDER BY a.X"),
            "51|26;52|27");
}

// Q1 ... Qn, each the first 5 rows of the next by X descending, plus 1:
// TOP with ORDER BY reads the next query twice, so SQLite's copies double
// with each level.
std::string Tops(int length) {
  std::string out = "#table One\nX:Long\tS:Text(10)\n1\ta\n2\tb\n";
  for (int k = 1; k <= length; ++k) {
    const std::string next = k < length ? "Q" + std::to_string(k + 1) : std::string("One");
    out += "#query Q" + std::to_string(k) +
           "\n1\t1\t\\N\t\\N\t\\N\n3\t16\t\\N\t5\t\\N\n6\t0\tX + 1\tX\t\\N\n6\t0\tS\t\\N\t\\N\n5\t0\t\\N\t" + next +
           "\t\\N\n11\t0\tX\tD\t\\N\n";
  }
  return out;
}

TEST(SavedQueryChain, RepeatedReadsAreBounded) {
  const struct {
    int length;
    std::string expected;
  } cases[] = {
      {6, "8|b;7|a"},
      {12, "14|b;13|a"},
      {13,
       "Error: The saved query 'Q1' cannot be used: its saved queries are read more than 4096 times where they are "
       "expanded (at 'Q1') (at position 15 of the SQL statement)"},
      {50, "Error: The saved query 'Q1' cannot be used: its saved queries are read more than 4096 times"},
  };
  for (const auto& c : cases) {
    const EngineFixture db(Tops(c.length), Backend::kAccessFile);
    EXPECT_EQ(Outcome(db, "SELECT * FROM Q1").substr(0, c.expected.size()), c.expected) << c.length;
  }
}

// A join, a crosstab over it, a select over the crosstab and a union over
// both; the sums by hand: Berlin 2020 100 + 20, 2021 250.5; Hamburg 2021 75.
constexpr const char* kNested = R"(#table Kunden
Id:Long	Name:Text(50)	Stadt:Text(30)
1	Müller	Berlin
2	Meier	Hamburg
3	Schmidt	Berlin
#table Bestellungen
Nr:Long	KundeId:Long	Betrag:Double	Jahr:Long
10	1	100	2020
11	1	250.5	2021
12	2	75	2021
13	3	20	2020
#query Mit Stadt
1	1	\N	\N	\N
6	0	b.Nr	\N	\N
6	0	b.Betrag	\N	\N
6	0	b.Jahr	\N	\N
6	0	k.Stadt	\N	\N
5	0	\N	Bestellungen	b
5	0	\N	Kunden	k
7	1	b.KundeId = k.Id	b	k
#query Je Stadt
1	6	\N	\N	\N
6	0	Sum(Betrag)	\N	\N
6	2	Stadt	\N	\N
6	1	Jahr	\N	\N
5	0	\N	Mit Stadt	\N
9	2	Stadt	\N	\N
9	1	Jahr	\N	\N
#query Über Je Stadt
1	1	\N	\N	\N
6	0	Stadt	\N	\N
6	0	[2020]	Früh	\N
6	0	[2021]	Spät	\N
5	0	\N	Je Stadt	\N
#query Städte
1	9	\N	\N	\N
3	2	\N	\N	\N
5	0	SELECT Stadt FROM [Mit Stadt] WHERE Jahr = 2020	\N	X7YZ_____1
5	0	SELECT Stadt FROM [Über Je Stadt]	\N	X7YZ_____2
11	0	Stadt	D	\N
#query Zweimal
1	1	\N	\N	\N
6	0	a.Nr	\N	\N
6	0	b.Nr	Vorher	\N
5	0	\N	Mit Stadt	a
5	0	\N	Mit Stadt	b
7	1	a.Stadt = b.Stadt AND a.Nr > b.Nr	a	b
)";

TEST(SavedQueryChain, UnionsCrosstabsAndRepeatedQueries) {
  const EngineFixture db(kNested, Backend::kAccessFile);
  const struct {
    const char* sql;
    std::string expected;
  } cases[] = {
      {"SELECT * FROM [Je Stadt]", "Berlin|120|250.5;Hamburg|Null|75"},
      {"SELECT * FROM [Über Je Stadt] WHERE Spät > 100", "Berlin|120|250.5"},
      {"SELECT * FROM Städte", "Hamburg;Berlin"},
      {"SELECT * FROM Zweimal ORDER BY Nr, Vorher", "11|10;13|10;13|11"},
      // Mit Stadt four times: in the union, under the crosstab, in the
      // subquery and in Zweimal.
      {"SELECT s.Stadt, j.Spät, (SELECT Count(*) FROM [Mit Stadt] AS m WHERE m.Stadt = s.Stadt) AS n, "
       "(SELECT Count(*) FROM Zweimal) AS z FROM Städte AS s INNER JOIN [Über Je Stadt] AS j ON s.Stadt = j.Stadt "
       "ORDER BY s.Stadt",
       "Berlin|250.5|3|3;Hamburg|75|1|3"},
      {"SELECT * FROM [Mit Stadt] AS a, [Je Stadt] AS b, Städte AS c WHERE a.Nr = 12 AND b.Stadt = a.Stadt AND "
       "c.Stadt = a.Stadt",
       "12|75|2021|Hamburg|Hamburg|Null|75|Hamburg"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(db, c.sql), c.expected) << c.sql;
  const auto columns = db.Run("SELECT * FROM [Je Stadt]").columns;
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[1].name, "2020");
  EXPECT_EQ(columns[1].type, ftFloat);
}

}  // namespace
}  // namespace tablorn::engine::testing
