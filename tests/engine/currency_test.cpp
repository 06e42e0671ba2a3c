// Currency computed exactly, as Access does: sums, products, averages,
// comparisons and conversions in ten-thousandths; every digit kept. The
// expected values are the decimal results, worked out by hand.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

// Viele: 1000 amounts of 0.10, whose sum as doubles is 99.9999999999986.
std::string MoneyTables() {
  std::string d = R"(#table Posten
Id:Long	Preis:Currency	Menge:Long	Faktor:Double
1	9.2	25	0.5
2	0.0001	3	2
3	-99999999999999.9999	1	1
4	1.5	2	\N
#table One
N:Long
1
#table Viele
Id:Long	Betrag:Currency
)";
  for (int k = 1; k <= 1000; ++k) d += std::to_string(k) + "\t0.1\n";
  return d;
}

TEST(Currency, ExactArithmeticAndAggregates) {
  const RowCases cases = {
      // 9.2 * 25 is 229.99999999999997 as doubles.
      {"SELECT Id FROM Posten WHERE Preis * Menge = 230", {"1"}},
      {"SELECT Preis * Menge, Menge * Preis FROM Posten WHERE Id = 1", {"230|230"}},
      {"SELECT Sum(Betrag), Sum(Betrag * 3), Avg(Betrag) FROM Viele", {"100|300|0.1"}},
      {"SELECT Count(*) FROM Viele WHERE Betrag = 0.1", {"1000"}},
      {"SELECT Sum(Betrag) FROM Viele WHERE Id <= 7", {"0.7"}},
      // All digits: beyond a double's 15.
      {"SELECT Preis, -Preis, Preis + 1, Preis - Menge FROM Posten WHERE Id = 3",
       {"-99999999999999.9999|99999999999999.9999|-99999999999998.9999|-100000000000000.9999"}},
      {"SELECT Min(Preis), Max(Preis), Sum(Preis) FROM Posten", {"-99999999999999.9999|9.2|-99999999999989.2998"}},
      // Currency times Currency rounds to four decimals, half to even.
      {"SELECT Preis * Preis, Preis * CCur(1.5), Preis * CCur(2.5), Preis * CCur(3.5) FROM Posten WHERE Id = 2",
       {"0|0.0002|0.0002|0.0004"}},
      // Avg of Currency is Currency: (0.0001 + 1.5) / 2 = 0.75005, to even 0.75.
      {"SELECT Avg(Preis) FROM Posten WHERE Id IN (2, 4)", {"0.75"}},
      {"SELECT Avg(Preis) FROM Posten WHERE Id IN (2, 4, 4)", {"0.75"}},
      {"SELECT Avg(CCur(Menge)) FROM Posten WHERE Id <> 3", {"10"}},
      {"SELECT Avg(Preis + 0.0002) FROM Posten WHERE Id = 2", {"0.0003"}},
      // Double and division leave Currency.
      {"SELECT Preis * Faktor, Preis / 4, Preis + 0.5 FROM Posten WHERE Id = 1", {"4.6|2.3|9.7"}},
      {"SELECT CCur(1.23456), CCur(2), CCur(Preis) FROM Posten WHERE Id = 3", {"1.2346|2|-99999999999999.9999"}},
      {"SELECT Abs(Preis), Int(Preis), Round(Preis, 0) FROM Posten WHERE Id = 1", {"9.2|9|9"}},
      {"SELECT IIf(Id = 3, Preis, CCur(0)), Nz(Preis, CCur(0)) FROM Posten WHERE Id = 3",
       {"-99999999999999.9999|-99999999999999.9999"}},
      // Comparisons, sorts, sets and unions.
      {"SELECT Id FROM Posten WHERE Preis > 1 ORDER BY Preis DESC", {"1", "4"}},
      {"SELECT Id FROM Posten WHERE Preis BETWEEN 0.0001 AND 1.5 ORDER BY 1", {"2", "4"}},
      {"SELECT Id FROM Posten WHERE Preis IN (SELECT Preis FROM Posten WHERE Id = 4)", {"4"}},
      {"SELECT Id FROM Posten WHERE Preis IN (1.5, 9.2) ORDER BY Id", {"1", "4"}},
      {"SELECT Id FROM Posten AS p WHERE Preis = (SELECT Max(Preis) FROM Posten)", {"1"}},
      {"SELECT Preis FROM Posten WHERE Id < 3 UNION SELECT Faktor FROM Posten WHERE Id = 1 ORDER BY 1",
       {"0.0001", "0.5", "9.2"}},
      {"SELECT Preis FROM Posten WHERE Id = 3 UNION ALL SELECT Preis FROM Posten WHERE Id = 1",
       {"-99999999999999.9999", "9.2"}},
      {"SELECT Preis, Count(*) FROM Posten GROUP BY Preis HAVING Preis > 1 ORDER BY Preis", {"1.5|1", "9.2|1"}},
      {"SELECT TOP 1 Preis FROM Posten ORDER BY Preis", {"-99999999999999.9999"}},
      {"SELECT T.P FROM (SELECT Preis * 2 AS P FROM Posten WHERE Id = 3) AS T", {"-199999999999999.9998"}},
      {"SELECT Preis & '' FROM Posten WHERE Id = 2", {"0.0001"}},
      // Past Currency's range (about 922 trillion): Access's Overflow.
      {"SELECT Preis * 100000 FROM Posten WHERE Id = 3", {"Error: Overflow (in an operator)"}},
      {"SELECT Sum(P) FROM (SELECT Preis * 5 AS P FROM Posten WHERE Id = 3 UNION ALL SELECT Preis * 5 FROM Posten "
       "WHERE Id = 3)",
       {"Error: Overflow"}},
  };
  ExpectRowsOnBothBackends(MoneyTables(), cases);
}

}  // namespace
}  // namespace tablorn::engine::testing
