// Access statements and the MySQL text the MySQL back end writes for them, by the kinds of their operands, and the
// reasons it refuses others.
#include <gtest/gtest.h>

#include "engine/mysql_translate.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

using access::ColumnKind;

// T: a text, a whole number, a date, a Yes/No, a Currency and a Double; U:
// a whole number and a text; V: a Decimal and a Byte.
class Schema final : public SchemaProvider {
 public:
  Schema() {
    tables_.push_back({"T",
                       "t",
                       {{"a", ColumnKind::Text, 100},
                        {"n", ColumnKind::Long},
                        {"d", ColumnKind::DateTime},
                        {"y", ColumnKind::Boolean},
                        {"c", ColumnKind::Currency},
                        {"x", ColumnKind::Double}}});
    tables_.push_back({"U", "u", {{"n", ColumnKind::Long}, {"s", ColumnKind::Text, 20}}});
    tables_.push_back({"V", "v", {{"m", ColumnKind::Numeric, 0, false, 3}, {"b", ColumnKind::Byte}}});
  }
  const TableSchema* FindTable(std::string_view name) const override {
    for (const TableSchema& t : tables_) {
      if (t.name == name) return &t;
    }
    return nullptr;
  }

 private:
  std::vector<TableSchema> tables_;
};

MysqlStatement Translate(const char* sql) {
  static const Schema schema;
  return TranslateToMysql(sql, schema, RegionalSettings{});
}

TEST(MysqlTranslate, Statements) {
  struct Case {
    const char* access;
    const char* mysql;
  };
  const Case cases[] = {
      {"SELECT a, n FROM T WHERE a = 'x'",
       "SELECT `T`.`a` AS `a`, `T`.`n` AS `n` FROM (SELECT `a` COLLATE utf8mb4_unicode_520_ci AS `a`, `n`, `d`, -`y` "
       "AS `y`, `c`, `x` FROM `T`) AS `T` WHERE (`T`.`a` = 'x')"},
      {"SELECT n FROM U WHERE s + 'a' = 'ba' AND s & n = 'b1'",
       "SELECT `U`.`n` AS `n` FROM (SELECT `n`, `s` COLLATE utf8mb4_unicode_520_ci AS `s` FROM `U`) AS `U` WHERE "
       "(((CONCAT(`U`.`s`, 'a') COLLATE utf8mb4_unicode_520_ci) = 'ba') AND ((IF(COALESCE(`U`.`s`, CAST(`U`.`n` AS "
       "CHAR)) IS NULL, NULL, CONCAT(COALESCE(`U`.`s`, ''), COALESCE(CAST(`U`.`n` AS CHAR), ''))) COLLATE "
       "utf8mb4_unicode_520_ci) = 'b1'))"},
      {"SELECT y, y + 1, n > 2 FROM T WHERE y",
       "SELECT `T`.`y` AS `y`, (`T`.`y` + 1) AS `Expr1000`, (-(`T`.`n` > 2)) AS `Expr1001` FROM (SELECT `a` COLLATE "
       "utf8mb4_unicode_520_ci AS `a`, `n`, `d`, -`y` AS `y`, `c`, `x` FROM `T`) AS `T` WHERE (`T`.`y` <> 0)"},
      {"SELECT n \\ 2, x \\ 2, n Mod 3, x ^ 2, n / 2 FROM T",
       "SELECT (`T`.`n` DIV 2) AS `Expr1000`, (ROUND(`T`.`x` * 1e0) DIV 2) AS `Expr1001`, MOD(`T`.`n`, 3) AS "
       "`Expr1002`, POW(`T`.`x`, 2) AS `Expr1003`, (`T`.`n` * 1e0 / 2) AS `Expr1004` FROM (SELECT `a` COLLATE "
       "utf8mb4_unicode_520_ci AS `a`, `n`, `d`, -`y` AS `y`, `c`, `x` FROM `T`) AS `T`"},
      // Dates computed with as Access's day numbers (before 1899-12-30 the
      // time of day counts backwards).
      {"SELECT d - #1899-12-29 12:00#, Year(d + 1) FROM T",
       "SELECT ((DATEDIFF(`T`.`d`, DATE'1899-12-30') + IF(`T`.`d` < TIMESTAMP'1899-12-30 00:00:00', -1e0, 1e"
       "0) * (TIMESTAMPDIFF(MICROSECOND, CAST(DATE(`T`.`d`) AS DATETIME), `T`.`d`) / 86400000000e0)) - (DATE"
       "DIFF(TIMESTAMP'1899-12-29 12:00:00', DATE'1899-12-30') + IF(TIMESTAMP'1899-12-29 12:00:00' < TIMESTA"
       "MP'1899-12-30 00:00:00', -1e0, 1e0) * (TIMESTAMPDIFF(MICROSECOND, CAST(DATE(TIMESTAMP'1899-12-29 12:"
       "00:00') AS DATETIME), TIMESTAMP'1899-12-29 12:00:00') / 86400000000e0))) AS `Expr1000`, YEAR(TIMESTA"
       "MPADD(MICROSECOND, MOD(ROUND(ABS(((DATEDIFF(`T`.`d`, DATE'1899-12-30') + IF(`T`.`d` < TIMESTAMP'1899"
       "-12-30 00:00:00', -1e0, 1e0) * (TIMESTAMPDIFF(MICROSECOND, CAST(DATE(`T`.`d`) AS DATETIME), `T`.`d`)"
       " / 86400000000e0)) + 1 * 1e0)) * 86400000), 86400000) * 1000, TIMESTAMPADD(DAY, SIGN(((DATEDIFF(`T`."
       "`d`, DATE'1899-12-30') + IF(`T`.`d` < TIMESTAMP'1899-12-30 00:00:00', -1e0, 1e0) * (TIMESTAMPDIFF(MI"
       "CROSECOND, CAST(DATE(`T`.`d`) AS DATETIME), `T`.`d`) / 86400000000e0)) + 1 * 1e0)) * (ROUND(ABS(((DA"
       "TEDIFF(`T`.`d`, DATE'1899-12-30') + IF(`T`.`d` < TIMESTAMP'1899-12-30 00:00:00', -1e0, 1e0) * (TIMES"
       "TAMPDIFF(MICROSECOND, CAST(DATE(`T`.`d`) AS DATETIME), `T`.`d`) / 86400000000e0)) + 1 * 1e0)) * 8640"
       "0000) DIV 86400000), TIMESTAMP'1899-12-30 00:00:00'))) AS `Expr1001` FROM (SELECT `a` COLLATE utf8mb"
       "4_unicode_520_ci AS `a`, `n`, `d`, -`y` AS `y`, `c`, `x` FROM `T`) AS `T`"},
      // A Byte read as a signed number (TINYINT UNSIGNED makes b - 1 unsigned);
      // Avg of a Decimal as a double (MySQL would keep four decimals more).
      {"SELECT b - 1, Avg(m) FROM V GROUP BY b",
       "SELECT (`V`.`b` - 1) AS `Expr1000`, AVG(`V`.`m` * 1e0) AS `Expr1001` FROM (SELECT `m`, CAST(`b` AS S"
       "IGNED) AS `b` FROM `V`) AS `V` GROUP BY `V`.`b`"},
      // A condition as a key orders True (-1) before False (0).
      {"SELECT TOP 1 a FROM T ORDER BY n > 2, a",
       "SELECT `_top`.`_c1` AS `a` FROM (SELECT `T`.`a` AS `_c1`, (-(`T`.`n` > 2)) AS `_k1`, `T`.`a` AS `_k2"
       "`, RANK() OVER (ORDER BY (-(`T`.`n` > 2)), `T`.`a`) AS `_rank`, COUNT(*) OVER () AS `_count` FROM (S"
       "ELECT `a` COLLATE utf8mb4_unicode_520_ci AS `a`, `n`, `d`, -`y` AS `y`, `c`, `x` FROM `T`) AS `T`) A"
       "S `_top` WHERE `_top`.`_rank` <= 1 ORDER BY `_top`.`_k1`, `_top`.`_k2`"},
      {"SELECT TOP 2 n FROM U ORDER BY n DESC",
       "SELECT `_top`.`_c1` AS `n` FROM (SELECT `U`.`n` AS `_c1`, `U`.`n` AS `_k1`, RANK() OVER (ORDER BY `U`.`n` "
       "DESC) AS `_rank`, COUNT(*) OVER () AS `_count` FROM (SELECT `n`, `s` COLLATE utf8mb4_unicode_520_ci AS `s` "
       "FROM `U`) AS `U`) AS `_top` WHERE `_top`.`_rank` <= 2 ORDER BY `_top`.`_k1` DESC"},
      {"SELECT TOP 10 PERCENT n FROM U",
       "SELECT `_top`.`_c1` AS `n` FROM (SELECT `U`.`n` AS `_c1`, ROW_NUMBER() OVER () AS `_rank`, COUNT(*) OVER () AS "
       "`_count` FROM (SELECT `n`, `s` COLLATE utf8mb4_unicode_520_ci AS `s` FROM `U`) AS `U`) AS `_top` WHERE "
       "(`_top`.`_rank` - 1) * 100 < `_top`.`_count` * 10.0"},
      {"SELECT n FROM U UNION SELECT n FROM T ORDER BY n",
       "(SELECT `U`.`n` AS `n` FROM (SELECT `n`, `s` COLLATE utf8mb4_unicode_520_ci AS `s` FROM `U`) AS `U`) UNION "
       "(SELECT `T`.`n` FROM (SELECT `a` COLLATE utf8mb4_unicode_520_ci AS `a`, `n`, `d`, -`y` AS `y`, `c`, `x` FROM "
       "`T`) AS `T`) ORDER BY 1"},
      {"SELECT s FROM U WHERE s LIKE '[a-c]#*' OR s LIKE '*100%'",
       "SELECT `U`.`s` AS `s` FROM (SELECT `n`, `s` COLLATE utf8mb4_unicode_520_ci AS `s` FROM `U`) AS `U` WHERE "
       "((`U`.`s` REGEXP _utf8mb4 X'283F73295E5B612D635D5B302D395D2E2A5C7A') OR (`U`.`s` LIKE '%100%'))"},
      {"SELECT CCur(x), CCur(c), CLng(x), Format(d, 'yyyy-mm-dd') FROM T",
       "SELECT CAST(ROUND(`T`.`x` * 10000e0) / 10000 AS DECIMAL(19,4)) AS `Expr1000`, `T`.`c` "
       "AS `Expr1001`, CAST(ROUND(`T`.`x` * 1e0) AS SIGNED) AS `Expr1002`, DATE_FORMAT(`T`.`d`, '%Y-%m-%d') AS "
       "`Expr1003` FROM (SELECT `a` COLLATE utf8mb4_unicode_520_ci AS `a`, `n`, `d`, -`y` AS `y`, `c`, `x` FROM `T`) "
       "AS `T`"},
      {"SELECT DISTINCTROW IIf(y, c, 0) AS v FROM T",
       "SELECT IF((`T`.`y` <> 0), `T`.`c`, 0) AS `v` FROM (SELECT `a` COLLATE utf8mb4_unicode_520_ci AS `a`, `n`, `d`, "
       "-`y` AS `y`, `c`, `x` FROM `T`) AS `T`"},
      {"SELECT U.s, Count(*) FROM T INNER JOIN U ON T.n = U.n GROUP BY U.s",
       "SELECT `U`.`s` AS `s`, COUNT(*) AS `Expr1000` FROM ((SELECT `a` COLLATE utf8mb4_unicode_520_ci AS `a`, `n`, "
       "`d`, -`y` AS `y`, `c`, `x` FROM `T`) AS `T` INNER JOIN (SELECT `n`, `s` COLLATE utf8mb4_unicode_520_ci AS `s` "
       "FROM `U`) AS `U` ON (`T`.`n` = `U`.`n`)) GROUP BY `U`.`s`"},
  };
  for (const Case& c : cases) {
    const MysqlStatement m = Translate(c.access);
    EXPECT_EQ(m.reason, "") << c.access;
    EXPECT_EQ(m.sql, c.mysql) << c.access;
  }
}

TEST(MysqlTranslate, RefusalsNameTheReason) {
  struct Case {
    std::string access;
    const char* reason;
  };
  const Case cases[] = {
      {"TRANSFORM Sum(n) SELECT s FROM U GROUP BY s PIVOT n", "crosstab"},
      {"PARAMETERS [Wann] DateTime; SELECT a FROM T WHERE d > [Wann]", "parameter query: it asks for [Wann]"},
      {"SELECT a FROM T WHERE n = [Forms]![F]![X]", "of a form or report"},
      {"SELECT First(a) FROM T", "First"},
      {"SELECT Format(n, '0.00') FROM T", "not a date"},
      {"SELECT Format(d, 'mmmm') FROM T", "no exact DATE_FORMAT form"},
      {"SELECT Replace(a, 'x', 'y') FROM T", "Replace"},
      {"SELECT Replace(a, ' ', 'y') FROM T", ""},
      {"SELECT n AND 2 FROM U", "bits"},
      {"SELECT x & 'a' FROM T", "as text by Access's own rules"},
      {"SELECT a FROM T WHERE d = '2020-01-01'", "regional settings"},
      {"SELECT a FROM T WHERE a < 2", "texts after numbers"},
      {"SELECT a FROM T WHERE n IN (1, a)", "texts after numbers"},
      {"SELECT a FROM T WHERE a BETWEEN 1 AND 'z'", "texts after numbers"},
      {"SELECT a FROM T WHERE d < a", "read as a date"},
      {"SELECT DateDiff('ww', d, d) FROM T", "weeks"},
      {"SELECT Round(c, 2) FROM T", "halves"},
      {"SELECT DISTINCTROW T.a FROM T INNER JOIN U ON T.n = U.n", "DISTINCTROW"},
      {"SELECT a FROM T WHERE a LIKE a", "not a text literal"},
      {"SELECT Foo(n) FROM U", "the engine cannot run it"},
      {"SELECT n FROM Nowhere", "the engine cannot run it"},
      {"SELECT n AS [" + std::string(65, 'x') + "] FROM U", "a name MySQL cannot give a column"},
      {"SELECT n AS [" + std::string(64, 'x') + "] FROM U", ""},
      {"SELECT 1 AS a, 2 AS A FROM U", "two result columns are named"},
  };
  for (const Case& c : cases) {
    const MysqlStatement m = Translate(c.access.c_str());
    if (*c.reason == 0) {
      EXPECT_EQ(m.reason, "") << c.access;
      continue;
    }
    EXPECT_EQ(m.sql, "") << c.access;
    EXPECT_NE(m.reason.find(c.reason), std::string::npos) << c.access << ": " << m.reason;
  }
}

TEST(MysqlTranslate, SyntaxErrorsThrow) { EXPECT_THROW(Translate("SELECT FROM WHERE"), Error); }

}  // namespace
}  // namespace tablorn::engine::testing
