// Decimal computed exactly, as Access does within its 28 digits: sums,
// products, averages, comparisons, sorts and groups on the exact digits.
// The expected values are worked out by hand (checked with arbitrary
// precision decimal arithmetic).
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

// Zahlen: values of 27 digits that differ in the last one (the same
// double); Zehntel: 1000 tenths, whose sum as doubles is
// 99.9999999999986; Nah: values equal as doubles, different as Decimals.
// Values are written with all of the column's decimals, as the reader
// gives them.
std::string DecimalTables() {
  std::string d = R"(#table Zahlen
Id:Long	Wert:Decimal(28,10)	Menge:Long	Faktor:Double	Preis:Currency
1	12345678901234567.0123456789	2	0.5	1.5
2	12345678901234567.0123456788	3	2	0.0001
3	-0.0000000001	1	1	-2
4	\N	1	\N	\N
#table Nah
Id:Long	G:Decimal(21,20)
1	1.00000000000000000001
2	1.00000000000000000002
3	1.00000000000000000001
4	-1.00000000000000000000
#table Zehntel
Id:Long	T:Decimal(5,1)
)";
  for (int k = 1; k <= 1000; ++k) d += std::to_string(k) + "\t0.1\n";
  return d;
}

TEST(Decimal, ExactArithmeticComparisonsAndAggregates) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      // Sums that doubles get wrong.
      {"SELECT Sum(T), Avg(T), Count(*) FROM Zehntel", {"100.0|0.1|1000"}},
      {"SELECT Count(*) FROM Zehntel WHERE T = CDec('0.1')", {"1000"}},
      {"SELECT Sum(Wert) FROM Zahlen", {"24691357802469134.0246913576"}},
      {"SELECT Sum(Wert) FROM Zahlen WHERE Id > 10", {"Null"}},
      {"SELECT Avg(Wert) FROM Zahlen WHERE Id < 3", {"12345678901234567.01234567885"}},
      {"SELECT Avg(Wert) FROM Zahlen", {"8230452600823044.6748971192"}},
      // + - * keep every digit; whole numbers and Currency become Decimals.
      {"SELECT Wert + Menge, Wert - Menge, -Wert FROM Zahlen WHERE Id = 1",
       {"12345678901234569.0123456789|12345678901234565.0123456789|-12345678901234567.0123456789"}},
      {"SELECT Wert * Menge, Menge * Wert FROM Zahlen WHERE Id = 2",
       {"37037036703703701.0370370364|37037036703703701.0370370364"}},
      {"SELECT Wert + Preis, -Wert FROM Zahlen WHERE Id = 3", {"-2.0000000001|0.0000000001"}},
      // The product's 14 decimals do not fit beside 17 digits: 11 are kept.
      {"SELECT Wert * Preis FROM Zahlen WHERE Id = 1", {"18518518351851850.51851851835"}},
      // Past 28 decimals a product rounds half to even.
      {"SELECT CDec('0.00000000000005') * CDec('0.000000000000003'), "
       "CDec('0.00000000000005') * CDec('0.000000000000005')",
       {"0.0000000000000000000000000002|0.0000000000000000000000000002"}},
      {"SELECT CDec('0.5') + CDec('0.25'), CDec('1.10') * CDec('2.0'), CDec(3) - CDec('0.001')", {"0.75|2.200|2.999"}},
      // A Double makes the result a Double.
      {"SELECT Wert * Faktor FROM Zahlen WHERE Id = 1", {"6.17283945061728E15"}},
      {"SELECT Nz(Wert, 0), IIf(Id = 4, Menge, Wert) FROM Zahlen WHERE Id = 4", {"0|1"}},
      // Comparisons, sorts and groups by the exact value.
      {"SELECT a.Id FROM Zahlen AS a, Zahlen AS b WHERE a.Wert > b.Wert AND b.Id = 2", {"1"}},
      {"SELECT Id FROM Zahlen WHERE Wert = CDec('12345678901234567.0123456788')", {"2"}},
      {"SELECT Id FROM Zahlen WHERE Wert < 0 OR Wert >= Preis * 10000 ORDER BY Id", {"1", "2", "3"}},
      {"SELECT Id FROM Zahlen ORDER BY Wert DESC", {"1", "2", "3", "4"}},
      // TOP keeps the rows tied with the last one on the exact value only.
      {"SELECT TOP 1 Id FROM Zahlen ORDER BY Wert DESC", {"1"}},
      {"SELECT TOP 2 Id FROM Nah ORDER BY G, Id", {"4", "1"}},
      {"SELECT TOP 2 Id FROM Nah ORDER BY G", {"4", "1", "3"}},
      {"SELECT Id FROM Nah WHERE G = CDec('1.00000000000000000001') ORDER BY Id", {"1", "3"}},
      {"SELECT G, Count(*) FROM Nah GROUP BY G ORDER BY G",
       {"-1.00000000000000000000|1", "1.00000000000000000001|2", "1.00000000000000000002|1"}},
      {"SELECT DISTINCT G FROM Nah WHERE G > 0", {"1.00000000000000000001", "1.00000000000000000002"}},
      {"SELECT Min(G), Max(G) FROM Nah WHERE Id < 4", {"1.00000000000000000001|1.00000000000000000002"}},
      // A literal with decimals is a Double: the comparison is one of doubles.
      {"SELECT Id FROM Nah WHERE G = 1.00000000000000000001 * 1 ORDER BY Id", {"1", "2", "3"}},
      {"SELECT Id FROM Nah WHERE G * 2 > G + 1 ORDER BY Id", {"1", "2", "3"}},
      // -1 and -1.000...: equal values of different scales are one row of a UNION.
      {"SELECT Count(*) FROM (SELECT G FROM Nah WHERE Id = 4 UNION SELECT -1 FROM Nah)", {"1"}},
      {"SELECT Wert FROM Zahlen WHERE Id = 3 UNION SELECT Menge FROM Zahlen WHERE Id = 1 ORDER BY 1",
       {"-0.0000000001", "2"}},
      // Beyond 28 digits: Overflow.
      {"SELECT Wert * Wert FROM Zahlen WHERE Id = 1", {"Error: Overflow (in an operator)"}},
      {"SELECT CDec('9999999999999999999999999999') + 1", {"Error: Overflow (in an operator)"}},
  };
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(DecimalTables(), backend);
    for (const auto& [sql, rows] : cases) {
      SCOPED_TRACE(sql);
      std::vector<std::string> got;
      try {
        got = db.Run(sql).rows;
      } catch (const Error& e) {
        got = {std::string("Error: ") + e.what()};
      }
      EXPECT_EQ(got, rows);
    }
  }
}

}  // namespace
}  // namespace tablorn::engine::testing
