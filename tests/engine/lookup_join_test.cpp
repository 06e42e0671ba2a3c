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
// (t1, t2, ... in FROM order): 0 a full scan, 1 a lookup by key.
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

}  // namespace
}  // namespace tablorn::engine::testing
