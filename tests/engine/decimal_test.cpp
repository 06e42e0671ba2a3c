// Decimal computed exactly, as Access does within its 28 digits: sums,
// products, quotients, averages, the number functions, comparisons, BETWEEN,
// IN, sorts and groups on the exact digits.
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
  const RowCases cases = {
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
      // A quotient of Decimals is a Decimal of 28 significant digits (or 28
      // decimals below 1), rounded half to even, trailing zeros dropped.
      {"SELECT Wert / Menge, Wert / 3, Wert / 7 FROM Zahlen WHERE Id = 1",
       {"6172839450617283.50617283945|4115226300411522.337448559633|1763668414462081.001763668414"}},
      {"SELECT Wert / Menge FROM Zahlen WHERE Id = 2", {"4115226300411522.3374485596"}},
      {"SELECT CDec(1) / CDec(3), CDec(-2) / 3, CDec(10) / 3, CDec('1.00') / 1, CDec(10) / CDec(4)",
       {"0.3333333333333333333333333333|-0.6666666666666666666666666667|3.333333333333333333333333333|1|2.5"}},
      // The 28th decimal rounded from the 29th: 0.70000000000000000000000000007.
      {"SELECT CDec(7) / CDec('9.999999999999999999999999999')", {"0.7000000000000000000000000001"}},
      {"SELECT Wert / CDec('0.0000000000000000000000000001') FROM Zahlen WHERE Id = 1",
       {"Error: Overflow (in an operator)"}},
      {"SELECT Wert / (Menge - 2) FROM Zahlen WHERE Id = 1", {"Error: Division by zero (in an operator)"}},
      {"SELECT Wert / Faktor FROM Zahlen WHERE Id = 1", {"2.46913578024691E16"}},
      // \ and Mod round the operands half to even to whole numbers first.
      {"SELECT Wert \\ 1, Wert Mod 10, Wert \\ Menge FROM Zahlen WHERE Id = 1",
       {"12345678901234567|7|6172839450617283"}},
      {"SELECT Wert Mod Menge, Wert \\ Menge FROM Zahlen WHERE Id = 2", {"1|4115226300411522"}},
      {"SELECT CDec('12345678901234567.5') \\ 1, CDec('12345678901234568.5') \\ 1",
       {"12345678901234568|12345678901234568"}},
      {"SELECT CDec('-6.5') \\ 4, CDec('-6.5') Mod 4, CDec('-7.5') Mod 2, CDec(7) Mod CDec('-2.5')", {"-1|-2|0|1"}},
      {"SELECT Wert \\ CDec('0.4') FROM Zahlen WHERE Id = 1", {"Error: Division by zero (in an operator)"}},
      // Abs, Sgn, Int, Fix and Round on the digits.
      {"SELECT Abs(Wert), Sgn(Wert), Abs(-Wert) FROM Zahlen WHERE Id = 3", {"0.0000000001|-1|0.0000000001"}},
      {"SELECT Int(Wert), Fix(Wert), Int(-Wert), Fix(-Wert), Sgn(Wert) FROM Zahlen WHERE Id = 1",
       {"12345678901234567|12345678901234567|-12345678901234568|-12345678901234567|1"}},
      {"SELECT Round(Wert, 9), Round(Wert), Round(-Wert, 3) FROM Zahlen WHERE Id = 2",
       {"12345678901234567.012345679|12345678901234567|-12345678901234567.012"}},
      {"SELECT Round(CDec('2.5')), Round(CDec('3.5')), Round(CDec('0.125'), 2), Round(CDec('1.5'), 3), "
       "Int(CDec('-0.5'))",
       {"2|4|0.12|1.5|-1"}},
      {"SELECT Abs(Wert), Round(Wert, 2), Int(Wert) FROM Zahlen WHERE Id = 4", {"Null|Null|Null"}},
      // CStr and "&": every digit, no trailing zeros.
      {"SELECT CStr(Wert), Wert & '', CStr(CDec('1.50')), CStr(CDec('-3.000')) FROM Zahlen WHERE Id = 1",
       {"12345678901234567.0123456789|12345678901234567.0123456789|1.5|-3"}},
      {"SELECT Len(CStr(G)) FROM Nah WHERE Id = 2", {"22"}},
      // BETWEEN and IN by the exact value, -1 equal to -1.00000000000000000000.
      {"SELECT Id FROM Zahlen WHERE Wert BETWEEN CDec('12345678901234567.0123456789') AND Wert + 1", {"1"}},
      {"SELECT Id FROM Nah WHERE G BETWEEN CDec('1.00000000000000000001') AND CDec('1.00000000000000000001') "
       "ORDER BY Id",
       {"1", "3"}},
      {"SELECT Id FROM Nah WHERE G NOT BETWEEN -1 AND CDec('1.00000000000000000001')", {"2"}},
      {"SELECT Id FROM Zahlen WHERE Wert IN (CDec('12345678901234567.0123456788'), 5)", {"2"}},
      {"SELECT Id FROM Zahlen WHERE Wert NOT IN (CDec('12345678901234567.0123456788')) ORDER BY Id", {"1", "3"}},
      {"SELECT Id FROM Nah WHERE G IN (-1, CDec('1.00000000000000000002')) ORDER BY Id", {"2", "4"}},
      {"SELECT Id FROM Nah WHERE G IN (SELECT G FROM Nah WHERE Id = 2)", {"2"}},
      {"SELECT Id FROM Zahlen WHERE Wert IN (SELECT Wert FROM Zahlen WHERE Id = 2)", {"2"}},
      {"SELECT Id FROM Nah WHERE G IN (SELECT -Menge FROM Zahlen)", {"4"}},
      {"SELECT Id FROM Zahlen WHERE Menge IN (SELECT G + 2 FROM Nah WHERE Id = 4) ORDER BY Id", {"3", "4"}},
      {"SELECT Id FROM Zahlen WHERE Preis IN (SELECT CDec('0.5') - G FROM Nah WHERE Id = 4)", {"1"}},
      // Beyond 28 digits: Overflow.
      {"SELECT Wert * Wert FROM Zahlen WHERE Id = 1", {"Error: Overflow (in an operator)"}},
      {"SELECT CDec('9999999999999999999999999999') + 1", {"Error: Overflow (in an operator)"}},
  };
  ExpectRowsOnBothBackends(DecimalTables(), cases);
}

}  // namespace
}  // namespace tablorn::engine::testing
