// TOP n: the first rows without ORDER BY, ties with the n-th row kept with
// it, PERCENT rounded up; in subqueries, UNION parts, groups and joins.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

// P and Q have ties and Nulls; G has ties that differ in letter case only.
constexpr const char* kWerte = R"(#table Werte
Id:Long	G:Text(10)	P:Long	Q:Double
1	a	3	1.5
2	B	1	\N
3	b	2	2.5
4	c	2	\N
5	\N	2	0
6	A	1	1.5
7	d	\N	9
8	b	2	2.5
#table Namen
P:Long	N:Text(10)
1	eins
2	zwei
3	drei
)";

struct Case {
  const char* sql;
  std::vector<std::string> rows;
  bool anyOrder = false;  // tied rows come in no set order
};

void RunCases(const std::vector<Case>& cases) {
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(kWerte, backend);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.sql);
      try {
        std::vector<std::string> rows = db.Run(c.sql).rows;
        std::vector<std::string> expected = c.rows;
        if (c.anyOrder) {
          std::sort(rows.begin(), rows.end());
          std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(rows, expected);
      } catch (const Error& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

TEST(Top, FirstRowsWithoutOrderBy) {
  RunCases({
      {"SELECT TOP 3 Id FROM Werte", {"1", "2", "3"}},
      {"SELECT TOP 2 * FROM Werte", {"1|a|3|1.5", "2|B|1|Null"}},
      {"SELECT TOP 100 Id FROM Werte", {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"SELECT TOP 2 Id FROM Werte WHERE P = 2", {"3", "4"}},
      {"SELECT TOP 2 Id FROM Werte WHERE Id > 100", {}},
      // Distinct values in the order they first come; groups in key order.
      {"SELECT DISTINCT TOP 2 P FROM Werte", {"3", "1"}},
      {"SELECT TOP 2 P, Count(*) FROM Werte GROUP BY P", {"Null|1", "1|2"}},
      {"SELECT Sum(Id) FROM (SELECT TOP 3 Id FROM Werte)", {"6"}},
      {"SELECT TOP 2 Id FROM Werte WHERE P = 2 UNION ALL SELECT TOP 1 Id FROM Werte WHERE G = 'a' ORDER BY 1",
       {"1", "3", "4"}},
  });
}

// Without ORDER BY a join's first rows are those it gives first: the
// statement without TOP shows which.
TEST(Top, FirstRowsOfAJoinAreThoseOfTheJoin) {
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(kWerte, backend);
    const std::string join = " Werte.Id, Namen.N FROM Werte INNER JOIN Namen ON Namen.P = Werte.P WHERE Werte.Id <> 4";
    const std::vector<std::string> all = db.Run("SELECT" + join).rows;
    ASSERT_EQ(all.size(), 6U);
    EXPECT_EQ(db.Run("SELECT TOP 4" + join).rows, std::vector<std::string>(all.begin(), all.begin() + 4));
  }
}

TEST(Top, KeepsEveryRowTiedWithTheLast) {
  RunCases({
      // In order, the tied rows alike.
      {"SELECT TOP 2 Q FROM Werte ORDER BY Q DESC", {"9", "2.5", "2.5"}},
      {"SELECT TOP 3 Q FROM Werte ORDER BY Q", {"Null", "Null", "0"}},
      {"SELECT TOP 2 P FROM Werte ORDER BY P DESC", {"3", "2", "2", "2", "2"}},
      {"SELECT TOP 1 Id FROM Werte ORDER BY Q DESC", {"7"}},
      {"SELECT TOP 2 Id FROM Werte ORDER BY Q DESC", {"7", "3", "8"}, true},
      {"SELECT TOP 2 Id FROM Werte ORDER BY P DESC", {"1", "3", "4", "5", "8"}, true},
      // Nulls sort first, and last with DESC; they tie with each other.
      {"SELECT TOP 1 Id FROM Werte ORDER BY Q", {"2", "4"}, true},
      {"SELECT TOP 6 Id FROM Werte ORDER BY Q DESC", {"1", "3", "5", "6", "7", "8"}, true},
      {"SELECT TOP 7 Id FROM Werte ORDER BY Q DESC", {"1", "2", "3", "4", "5", "6", "7", "8"}, true},
      {"SELECT TOP 1 Id FROM Werte ORDER BY G", {"5"}},
      // Texts tie without regard to letter case.
      {"SELECT TOP 2 Id FROM Werte ORDER BY G", {"1", "5", "6"}, true},
      {"SELECT TOP 3 Id FROM Werte ORDER BY G DESC", {"2", "3", "4", "7", "8"}, true},
      // Several keys: a tie needs all of them equal.
      {"SELECT TOP 3 Id FROM Werte ORDER BY P DESC, Q", {"1", "4", "5"}},
      {"SELECT TOP 4 Id FROM Werte ORDER BY P DESC, Q", {"1", "3", "4", "5", "8"}, true},
      {"SELECT TOP 2 Id FROM Werte ORDER BY P DESC, Q DESC", {"1", "3", "8"}, true},
      {"SELECT TOP 2 Id, Q FROM Werte ORDER BY 2 DESC, 1", {"7|9", "3|2.5"}},
      {"SELECT TOP 100 Id FROM Werte ORDER BY Id DESC", {"8", "7", "6", "5", "4", "3", "2", "1"}},
      {"SELECT TOP 3 Id FROM Werte WHERE Id > 100 ORDER BY Id", {}},
      {"SELECT DISTINCT TOP 2 P FROM Werte ORDER BY P", {"Null", "1"}},
      {"SELECT DISTINCT TOP 2 G FROM Werte WHERE G IS NOT NULL ORDER BY G DESC", {"d", "c"}},
      {"SELECT TOP 2 P, Count(*) FROM Werte GROUP BY P ORDER BY Count(*) DESC", {"2|4", "1|2"}},
      {"SELECT TOP 3 P, Count(*) FROM Werte GROUP BY P ORDER BY Count(*) DESC", {"2|4", "1|2", "3|1", "Null|1"}, true},
      {"SELECT TOP 2 Werte.Id, Namen.N FROM Werte INNER JOIN Namen ON Namen.P = Werte.P ORDER BY Namen.N",
       {"1|drei", "2|eins", "6|eins"},
       true},
      {"SELECT Id FROM Werte WHERE Id IN (SELECT TOP 2 Id FROM Werte ORDER BY P) ORDER BY Id", {"2", "6", "7"}},
      {"SELECT Count(*) FROM (SELECT TOP 4 Id FROM Werte ORDER BY P DESC)", {"5"}},
      {"SELECT TOP 1 Id FROM Werte AS w WHERE Id = (SELECT TOP 1 Id FROM Werte WHERE P = w.P ORDER BY Id DESC) "
       "ORDER BY P DESC, Id",
       {"1"}},
  });
}

// PERCENT rounds the share of the rows up, ties kept.
TEST(Top, PercentOfTheRows) {
  RunCases({
      {"SELECT TOP 30 PERCENT Id FROM Werte", {"1", "2", "3"}},
      {"SELECT TOP 12.5 PERCENT Id FROM Werte ORDER BY Id DESC", {"8"}},
      {"SELECT TOP 25 PERCENT Id FROM Werte ORDER BY P DESC", {"1", "3", "4", "5", "8"}, true},
      {"SELECT TOP 100 PERCENT Id FROM Werte WHERE Id > 6", {"7", "8"}},
      {"SELECT TOP 50 PERCENT Id FROM Werte WHERE Id > 100", {}},
      {"SELECT TOP 25 PERCENT Id FROM Werte UNION SELECT TOP 1 Id FROM Werte WHERE Id > 6 ORDER BY 1", {"1", "2", "7"}},
  });
}

}  // namespace
}  // namespace tablorn::engine::testing
