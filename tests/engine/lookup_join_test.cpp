// Joins and correlated subqueries over Access files: the virtual tables
// look the inner side up in a temporary index. The same statements run on
// the same tables in memory (SQLite's own tables) must give the same rows,
// and the plan must scan the large table and look up in the small one.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/engine_session.h"
#include "engine_fixture.h"
#include "support/temp_dir.h"
#include "support/write_mdb.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

// Keys that an index could get wrong: NULLs, empty texts, letter case,
// accents (different from the plain letter), numbers of different types.
constexpr const char* kKeyTables = R"(#table L
Id:Long	Name:Text(20)	Code:Text(5)	Amount:Double	Day:DateTime
1	Müller	A1	1	2024-01-01
2	müller	a1	2.5	2024-01-02 12:00:00
3	Mueller	\N	3	\N
4		B2	\N	2024-01-01
5	\N	b2	1	2024-01-03
6	é	x	2	2024-01-02
#table R
Key:Text(20)	Num:Integer	Real:Double	Text:Text(5)	When:DateTime
MÜLLER	1	1	1	2024-01-01
e	2	2.5	2.5	2024-01-02 12:00:00
É	3	3	x	2024-01-03
	4	\N	\N	\N
\N	5	5	5	2024-01-01
)";

class LookupJoin : public ::testing::TestWithParam<Backend> {};

// Every statement gives the file's engine the rows SQLite's own tables give.
template <size_t N>
void ExpectSameRows(const EngineFixture& file, const EngineFixture& memory, const char* const (&statements)[N]) {
  for (const char* sql : statements) {
    SCOPED_TRACE(sql);
    try {
      EXPECT_EQ(file.Run(sql).rows, memory.Run(sql).rows);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST_P(LookupJoin, SameRowsAsSqliteTables) {
  const EngineFixture memory(kKeyTables, Backend::kMemory);
  const EngineFixture file(kKeyTables, GetParam());
  const char* statements[] = {
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Name = R.Key ORDER BY L.Id, R.Num",
      "SELECT L.Id, R.Num FROM R INNER JOIN L ON L.Name = R.Key ORDER BY L.Id, R.Num",
      "SELECT L.Id, R.Num FROM L LEFT JOIN R ON R.Key = L.Name ORDER BY L.Id, R.Num",
      "SELECT L.Id, R.Num FROM R LEFT JOIN L ON L.Name = R.Key ORDER BY R.Num, L.Id",
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Id = R.Num ORDER BY L.Id",
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Amount = R.Real ORDER BY L.Id, R.Num",
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Amount = R.Num ORDER BY L.Id, R.Num",
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Day = R.When ORDER BY L.Id, R.Num",
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Code = R.Text ORDER BY L.Id, R.Num",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Code = b.Code ORDER BY a.Id, b.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id + 1 ORDER BY a.Id",
      "SELECT Id, (SELECT Count(*) FROM R WHERE R.Key = L.Name) FROM L ORDER BY Id",
      "SELECT Id FROM L WHERE EXISTS (SELECT * FROM R WHERE R.Num = L.Id AND R.Key IS NULL) ORDER BY Id",
      "SELECT L.Id, R.Num, c.Id FROM (L INNER JOIN R ON L.Name = R.Key) INNER JOIN L AS c ON c.Code = L.Code "
      "ORDER BY L.Id, R.Num, c.Id",
  };
  ExpectSameRows(file, memory, statements);
  // Letter case ignored (é = É), accents not (é <> e); the empty text is a
  // key, NULL is none.
  EXPECT_EQ(file.Run("SELECT L.Id FROM L INNER JOIN R ON L.Name = R.Key ORDER BY L.Id").rows,
            (std::vector<std::string>{"1", "2", "4", "6"}));
}

// Conditions with constant values go into the scan, before the lookup
// index is built: rows that fail them, NULLs, and numbers compared across
// integer and real must still give exactly SQLite's rows, in joins, outer
// joins, subqueries and full scans; a condition SQLite cannot give a value
// for before the scan (a column of another table) stays with SQLite.
TEST_P(LookupJoin, ConstantConditionsInTheScanGiveTheSameRows) {
  const EngineFixture memory(kKeyTables, Backend::kMemory);
  const EngineFixture file(kKeyTables, GetParam());
  const char* statements[] = {
      "SELECT L.Id, R.Num FROM L INNER JOIN R ON L.Id = R.Num WHERE R.Real >= 2.5 ORDER BY L.Id",
      "SELECT L.Id, R.Num FROM L LEFT JOIN R ON (R.Num = L.Id AND R.Real < 3) ORDER BY L.Id",
      "SELECT L.Id, s.Num FROM L INNER JOIN (SELECT * FROM R WHERE Num <= 3) AS s ON s.Num = L.Id ORDER BY L.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Amount = 1 ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Amount > 1.5 AND b.Amount <= 2.5 "
      "ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Id < 2.5 ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Id > -1E300 ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Amount <> 1 ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Day > 45293 ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Id = b.Id WHERE b.Id = '3' ORDER BY a.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Code = b.Code WHERE b.Id >= a.Id ORDER BY a.Id, b.Id",
      "SELECT a.Id, b.Id FROM L AS a INNER JOIN L AS b ON a.Code = b.Code WHERE b.Id >= 2 AND a.Id < 6 "
      "ORDER BY a.Id, b.Id",
      "SELECT Id FROM L WHERE Amount > 1 ORDER BY Id",
      "SELECT Id FROM L WHERE Id > 2 AND Id <= 5 AND Amount >= 1 ORDER BY Id",
      "SELECT Id FROM L WHERE Id = 2.5 OR Id = 3 ORDER BY Id",
  };
  ExpectSameRows(file, memory, statements);
  // By hand: Real 2.5, 3 and 5 are the rows Num 2, 3 and 5; Amount 2.5 and 2 are L 2 and 6.
  EXPECT_EQ(file.Run(statements[0]).rows, (std::vector<std::string>{"2|2", "3|3", "5|5"}));
  EXPECT_EQ(file.Run(statements[4]).rows, (std::vector<std::string>{"2|2", "6|6"}));
}

// Decimal keys meet by value, whatever the columns' scales: 1.5 meets
// 1.50, -0.0 meets 0, a whole number meets 2.00; 27-digit values that one
// double cannot tell apart stay apart.
TEST_P(LookupJoin, DecimalKeysMeetByValue) {
  const char* tables = R"(#table P
Id:Long	V:Decimal(28,2)
1	1.5
2	0
3	12345678901234567890123456.7
4	\N
5	2
6	-1.25
#table Q
Nr:Long	W:Decimal(28,1)
10	1.5
11	-0.0
12	12345678901234567890123456.7
13	12345678901234567890123456.8
14	\N
15	2.0
16	1.5
17	-1.2
#table Z
N:Long
0
2
7
)";
  // By hand: SQLite's own tables are no reference here, as its Bloom filter
  // on an automatic index drops texts equal only under the collation.
  const EngineFixture file(tables, GetParam());
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"SELECT P.Id, Q.Nr FROM P INNER JOIN Q ON P.V = Q.W ORDER BY P.Id, Q.Nr",
       {"1|10", "1|16", "2|11", "3|12", "5|15"}},
      {"SELECT Q.Nr, P.Id FROM Q INNER JOIN P ON P.V = Q.W ORDER BY Q.Nr", {"10|1", "11|2", "12|3", "15|5", "16|1"}},
      {"SELECT P.Id, Q.Nr FROM P LEFT JOIN Q ON Q.W = P.V ORDER BY P.Id, Q.Nr",
       {"1|10", "1|16", "2|11", "3|12", "4|Null", "5|15", "6|Null"}},
      {"SELECT Nr, (SELECT Count(*) FROM P WHERE P.V = Q.W) FROM Q ORDER BY Nr",
       {"10|1", "11|1", "12|1", "13|0", "14|0", "15|1", "16|1", "17|0"}},
      {"SELECT Z.N, P.Id FROM Z INNER JOIN P ON P.V = Z.N ORDER BY Z.N", {"0|2", "2|5"}},
  };
  for (const auto& [sql, rows] : cases) {
    SCOPED_TRACE(sql);
    try {
      EXPECT_EQ(file.Run(sql).rows, rows);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// Materialised subqueries joined on Decimal values equal only by value
// (n.50 and n.5): every row meets its partner, none is filtered out by
// the length of its text.
TEST_P(LookupJoin, DecimalSubqueriesMeetByValue) {
  std::string tables = "#table P\nV:Decimal(10,2)\n";
  std::string other = "#table Q\nW:Decimal(10,1)\n";
  for (int n = 1; n <= 300; ++n) {
    tables += std::to_string(n) + ".50\n";
    other += std::to_string(n) + ".5\n";
  }
  const EngineFixture file(tables + other, GetParam());
  EXPECT_EQ(file.Run("SELECT Count(*) FROM (SELECT DISTINCT V FROM P) AS a, (SELECT DISTINCT W FROM Q) AS b "
                     "WHERE a.V = b.W")
                .rows,
            (std::vector<std::string>{"300"}));
}

INSTANTIATE_TEST_SUITE_P(Indexes, LookupJoin,
                         ::testing::Values(Backend::kAccessFile, Backend::kAccessFileLookupsOnDisk,
                                           Backend::kAccessFileKeysInMemory));

// Rows of a description with `rows` rows of Id 1..rows.
std::string Numbers(const char* table, int rows) {
  std::string out = std::string("#table ") + table + "\nId:Long\tName:Text(10)\n";
  for (int n = 1; n <= rows; ++n) out += std::to_string(n) + "\tn" + std::to_string(n) + "\n";
  return out;
}

// How SQLite reads each table of a statement, by the translator's alias
// (t1, t2, ... in FROM order): 0 a full scan, n a lookup by the key of
// column n (1 the first).
std::map<std::string, int> Plan(detail::EngineSession& session, const std::string& accessSql) {
  const Translation t = Translate(accessSql, session.schema, session.regional);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(session.sqlite.get(), ("EXPLAIN QUERY PLAN " + t.sql).c_str(), -1, &stmt, nullptr);
  std::map<std::string, int> plan;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::istringstream line(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    std::string scan, alias, virtualWord, tableWord, indexWord, index;
    line >> scan >> alias >> virtualWord >> tableWord >> indexWord >> index;
    plan[alias] = index.empty() ? -1 : index[0] - '0';
  }
  sqlite3_finalize(stmt);
  return plan;
}

TEST(LookupPlan, ScansTheLargeTableAndLooksUpInTheSmallOne) {
  test::TempDir dir;
  const std::string path = dir.File("sizes.mdb");
  test::WriteMdb(Numbers("Big", 3000) + Numbers("Small", 30), path);
  detail::EngineSession session(path, "", RegionalSettings{});
  using Plans = std::map<std::string, int>;
  const std::vector<std::pair<const char*, Plans>> cases = {
      {"SELECT * FROM Big INNER JOIN Small ON Small.Id = Big.Id Mod 30", {{"t1", 0}, {"t2", 1}}},
      {"SELECT * FROM Small INNER JOIN Big ON Small.Id = Big.Id Mod 30", {{"t1", 1}, {"t2", 0}}},
      {"SELECT * FROM Big, Small WHERE Big.Id = Small.Id", {{"t1", 0}, {"t2", 1}}},
      // A left join keeps its order: the large table is looked up.
      {"SELECT * FROM Small LEFT JOIN Big ON Big.Id = Small.Id", {{"t1", 0}, {"t2", 1}}},
      {"SELECT * FROM Big AS a INNER JOIN Big AS b ON b.Id = a.Id + 1", {{"t1", 0}, {"t2", 1}}},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(Plan(session, sql), expected) << sql;
}

// Tables inside saved queries are looked up as where they are named
// directly: through a chain, and in a query used twice (its tables read
// under the aliases of its first use).
TEST(LookupPlan, SavedQueriesLookUpTheirTables) {
  test::TempDir dir;
  const std::string path = dir.File("saved.mdb");
  test::WriteMdb(
      Numbers("Big", 3000) + Numbers("Small", 30) +
          "#query SmallQ\n1\t1\t\\N\t\\N\t\\N\n3\t1\t\\N\t\\N\t\\N\n5\t0\t\\N\tSmall\t\\N\n8\t0\tId > 0\t\\N\t\\N\n"
          "#query S2\n1\t1\t\\N\t\\N\t\\N\n3\t1\t\\N\t\\N\t\\N\n5\t0\t\\N\tSmallQ\t\\N\n",
      path);
  detail::EngineSession session(path, "", RegionalSettings{});
  using Plans = std::map<std::string, int>;
  const std::vector<std::pair<const char*, Plans>> cases = {
      {"SELECT * FROM Big INNER JOIN SmallQ ON SmallQ.Id = Big.Id Mod 30", {{"t1", 0}, {"t2", 1}}},
      {"SELECT * FROM SmallQ INNER JOIN Big ON SmallQ.Id = Big.Id Mod 30", {{"t1", 1}, {"t3", 0}}},
      {"SELECT * FROM Big INNER JOIN S2 ON S2.Id = Big.Id Mod 30", {{"t1", 0}, {"t2", 1}}},
      {"SELECT * FROM (Big INNER JOIN SmallQ AS a ON a.Id = Big.Id Mod 30) INNER JOIN S2 AS b ON b.Id = a.Id",
       {{"t1", 0}, {"t2", 1}}},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(Plan(session, sql), expected) << sql;
}

// A join on Decimal columns looks the small table up too.
TEST(LookupPlan, DecimalJoinsLookUp) {
  const auto decimals = [](const char* table, int rows) {
    std::string out = std::string("#table ") + table + "\nId:Long\tV:Decimal(10,2)\n";
    for (int n = 1; n <= rows; ++n) out += std::to_string(n) + "\t" + std::to_string(n) + ".5\n";
    return out;
  };
  test::TempDir dir;
  const std::string path = dir.File("decimals.mdb");
  test::WriteMdb(decimals("Big", 3000) + decimals("Small", 30), path);
  detail::EngineSession session(path, "", RegionalSettings{});
  using Plans = std::map<std::string, int>;
  EXPECT_EQ(Plan(session, "SELECT * FROM Big INNER JOIN Small ON Small.V = Big.V"), (Plans{{"t1", 0}, {"t2", 2}}));
  EXPECT_EQ(Plan(session, "SELECT * FROM Small INNER JOIN Big ON Small.V = Big.V"), (Plans{{"t1", 2}, {"t2", 0}}));
}

}  // namespace
}  // namespace tablorn::engine::testing
