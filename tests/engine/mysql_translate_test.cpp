// Access statements and the MySQL text the MySQL back end writes for them, and the reasons it refuses others.
#include <gtest/gtest.h>

#include "engine/mysql_translate.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

MysqlStatement Translate(const char* sql) { return TranslateToMysql(sql, TFormatSettings{}); }

TEST(MysqlTranslate, Statements) {
  struct Case {
    const char* access;
    const char* mysql;
  };
  const Case cases[] = {
      {"SELECT * FROM [Order Details]", "SELECT * FROM `Order Details`"},
      {"SELECT [a`b], T.x AS [y z] FROM T", "SELECT `a``b`, `T`.`x` AS `y z` FROM `T`"},
      {"SELECT a + 1, b FROM T", "SELECT (`a` + 1) AS `Expr1000`, `b` FROM `T`"},
      {"SELECT DISTINCT a FROM T WHERE a > 2.5 ORDER BY a DESC",
       "SELECT DISTINCT `a` FROM `T` WHERE (`a` > 2.5) ORDER BY `a` DESC"},
      {"SELECT DISTINCTROW a FROM T", "SELECT `a` FROM `T`"},
      // Literals: quotes doubled; a backslash or a line end as hexadecimal,
      // read alike under NO_BACKSLASH_ESCAPES.
      {"SELECT 'it''s', \"say \"\"hi\"\"\" FROM T",
       "SELECT 'it''s' AS `Expr1000`, 'say \"hi\"' AS `Expr1001` FROM `T`"},
      {"SELECT 'a\\b' FROM T", "SELECT _utf8mb4 X'615C62' AS `Expr1000` FROM `T`"},
      {"SELECT a FROM T WHERE d = #12/31/1999 13:05:09# OR d < #2020-02-29#",
       "SELECT `a` FROM `T` WHERE ((`d` = '1999-12-31 13:05:09') OR (`d` < '2020-02-29 00:00:00'))"},
      {"SELECT a FROM T WHERE b = True AND NOT c = False AND e IS NULL AND f IS NOT NULL",
       "SELECT `a` FROM `T` WHERE ((((`b` = TRUE) AND (NOT (`c` = FALSE))) AND (`e` IS NULL)) AND (`f` IS NOT NULL))"},
      // Operators.
      {"SELECT a \\ 2, a MOD 3, a ^ 2, -a FROM T",
       "SELECT (`a` DIV 2) AS `Expr1000`, (`a` MOD 3) AS `Expr1001`, POW(`a`, 2) AS `Expr1002`, (-`a`) AS "
       "`Expr1003` FROM `T`"},
      {"SELECT a & b & 'x' AS c FROM T",
       "SELECT IF(COALESCE(`a`, `b`, 'x') IS NULL, NULL, CONCAT(COALESCE(`a`, ''), COALESCE(`b`, ''), "
       "COALESCE('x', ''))) AS `c` FROM `T`"},
      {"SELECT a FROM T WHERE a BETWEEN 1 AND 3 OR a NOT IN (4, 5)",
       "SELECT `a` FROM `T` WHERE ((`a` BETWEEN 1 AND 3) OR (`a` NOT IN (4, 5)))"},
      // LIKE: * and ? by LIKE with % and _ escaped; # and sets by REGEXP.
      {"SELECT a FROM T WHERE a LIKE 'A*' AND a NOT LIKE '?b'",
       "SELECT `a` FROM `T` WHERE ((`a` LIKE 'A%') AND (`a` NOT LIKE '_b'))"},
      {"SELECT a FROM T WHERE a LIKE '100%_*'", "SELECT `a` FROM `T` WHERE (`a` LIKE '100|%|_%' ESCAPE '|')"},
      {"SELECT a FROM T WHERE a LIKE '[*]x'", "SELECT `a` FROM `T` WHERE (`a` LIKE '*x')"},
      {"SELECT a FROM T WHERE a LIKE '[a-c]#*'",
       "SELECT `a` FROM `T` WHERE (`a` REGEXP _utf8mb4 X'283F73295E5B612D635D5B302D395D2E2A5C7A')"},
      // Functions.
      {"SELECT IIf(a > 1, 'big', Nz(b, 'none')), Nz(c) FROM T",
       "SELECT IF((`a` > 1), 'big', COALESCE(`b`, 'none')) AS `Expr1000`, COALESCE(`c`, '') AS `Expr1001` FROM `T`"},
      {"SELECT Left(a, 2), Mid(a, 2), Mid(a, 2, 3), Len(a), UCase(a), InStr(a, 'x'), InStr(2, a, 'x') FROM T",
       "SELECT LEFT(`a`, 2) AS `Expr1000`, SUBSTRING(`a`, 2) AS `Expr1001`, SUBSTRING(`a`, 2, 3) AS `Expr1002`, "
       "CHAR_LENGTH(`a`) AS `Expr1003`, UPPER(`a`) AS `Expr1004`, LOCATE('x', `a`) AS `Expr1005`, LOCATE('x', "
       "`a`, 2) AS `Expr1006` FROM `T`"},
      {"SELECT Year(d), CStr(a), Switch(a = 1, 'one', True, 'other') FROM T",
       "SELECT YEAR(`d`) AS `Expr1000`, CAST(`a` AS CHAR) AS `Expr1001`, CASE WHEN (`a` = 1) THEN 'one' WHEN TRUE "
       "THEN 'other' END AS `Expr1002` FROM `T`"},
      // Clauses, joins, subqueries, UNION, TOP.
      {"SELECT c, Count(*) AS n FROM T GROUP BY c HAVING Count(*) > 1",
       "SELECT `c`, COUNT(*) AS `n` FROM `T` GROUP BY `c` HAVING (COUNT(*) > 1)"},
      {"SELECT A.x FROM (A INNER JOIN B ON A.id = B.id) LEFT JOIN C ON B.k = C.k",
       "SELECT `A`.`x` FROM ((`A` INNER JOIN `B` ON (`A`.`id` = `B`.`id`)) LEFT JOIN `C` ON (`B`.`k` = `C`.`k`))"},
      {"SELECT x FROM (SELECT a AS x FROM T) WHERE x IN (SELECT b FROM U)",
       "SELECT `x` FROM (SELECT `a` AS `x` FROM `T`) AS `Query1` WHERE (`x` IN (SELECT `b` FROM `U`))"},
      {"SELECT a FROM T UNION ALL SELECT b FROM U UNION SELECT c FROM V ORDER BY 1",
       "SELECT `a` FROM `T` UNION ALL SELECT `b` FROM `U` UNION SELECT `c` FROM `V` ORDER BY 1"},
      {"SELECT TOP 3 a FROM T", "SELECT `a` FROM `T` LIMIT 3"},
  };
  for (const Case& c : cases) {
    const MysqlStatement m = Translate(c.access);
    EXPECT_EQ(m.reason, "") << c.access;
    EXPECT_EQ(m.sql, c.mysql) << c.access;
  }
}

TEST(MysqlTranslate, RefusalsNameTheReason) {
  struct Case {
    const char* access;
    const char* reason;
  };
  const Case cases[] = {
      {"TRANSFORM Sum(v) SELECT r FROM T GROUP BY r PIVOT c", "crosstab"},
      {"PARAMETERS [Wann] DateTime; SELECT a FROM T WHERE d > [Wann]", "parameter query: it asks for [Wann]"},
      {"SELECT a FROM T WHERE b = [Forms]![F]![X]", "parameter query"},
      {"SELECT First(a) FROM T", "the function First has no MySQL form"},
      {"SELECT Format(d, 'yyyy') FROM T", "the function Format has no MySQL form"},
      {"SELECT Foo(a) FROM T", "the function Foo has no MySQL form"},
      {"SELECT Left(a) FROM T", "Left is called with 1 arguments"},
      {"SELECT TOP 2 a FROM T ORDER BY a", "tied"},
      {"SELECT TOP 10 PERCENT a FROM T", "PERCENT"},
      {"SELECT a FROM T WHERE a IN (SELECT TOP 1 b FROM U)", "subquery"},
      {"SELECT DISTINCTROW A.x FROM A INNER JOIN B ON A.id = B.id", "DISTINCTROW"},
      {"SELECT a FROM T WHERE a LIKE b", "not a text literal"},
      {"SELECT a FROM T WHERE a LIKE '[abc'", "without its \"]\""},
  };
  for (const Case& c : cases) {
    const MysqlStatement m = Translate(c.access);
    EXPECT_EQ(m.sql, "") << c.access;
    EXPECT_NE(m.reason.find(c.reason), std::string::npos) << c.access << ": " << m.reason;
  }
}

TEST(MysqlTranslate, SyntaxErrorsThrow) { EXPECT_THROW(Translate("SELECT FROM WHERE"), Error); }

}  // namespace
}  // namespace tablorn::engine::testing
