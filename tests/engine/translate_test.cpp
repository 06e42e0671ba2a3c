// What the translator tells: result column names and kinds, and the
// messages of statements it cannot run.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine_tables.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

std::string Failure(const EngineFixture& db, const char* sql) {
  try {
    db.Run(sql);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Translate, TableColumnsKeepTheOdbcKinds) {
  const EngineFixture db(kTables);
  const auto columns = db.Run("SELECT * FROM Kunden").columns;
  const std::vector<std::pair<std::string, TFieldType>> expected = {{"Id", ftInteger},    {"Name", ftString},
                                                                    {"Stadt", ftString},  {"Seit", ftDateTime},
                                                                    {"Aktiv", ftBoolean}, {"Umsatz", ftFloat}};
  ASSERT_EQ(columns.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(columns[k].name, expected[k].first);
    EXPECT_EQ(columns[k].type, expected[k].second) << columns[k].name;
  }
  EXPECT_EQ(columns[1].size, 100);  // Text(50): two bytes a character, as the driver reports it
}

TEST(Translate, ExpressionKindsAndNames) {
  const EngineFixture db(kTables);
  struct Case {
    const char* sql;
    std::vector<std::pair<std::string, TFieldType>> columns;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"SELECT Id + 1, Name, Id * 2, Id / 2 AS Half FROM Kunden",
       {{"Expr1000", ftLargeint}, {"Name", ftString}, {"Expr1001", ftLargeint}, {"Half", ftFloat}}},
      {"SELECT Name & 'x', Len(Name), Seit + 1, Id = 1, Year(Seit), Format(Seit) FROM Kunden",
       {{"Expr1000", ftString}, {"Expr1001", ftInteger}, {"Expr1002", ftDateTime}, {"Expr1003", ftBoolean},
        {"Expr1004", ftSmallint}, {"Expr1005", ftString}}},
      {"SELECT Count(*), Max(Name), Min(Seit), Sum(Id), Avg(Umsatz), First(Aktiv) FROM Kunden",
       {{"Expr1000", ftInteger}, {"Expr1001", ftString}, {"Expr1002", ftDateTime}, {"Expr1003", ftLargeint},
        {"Expr1004", ftFloat}, {"Expr1005", ftBoolean}}},
      {"SELECT table1.id, table2.id, a FROM table1 INNER JOIN table2 ON table1.id = table2.id",
       {{"table1.id", ftInteger}, {"table2.id", ftInteger}, {"a", ftString}}},
      {"SELECT IIf(Aktiv, Seit, Null), Nz(Umsatz, 0), CInt(Id), DateDiff('d', Seit, Now()) FROM Kunden",
       {{"Expr1000", ftDateTime}, {"Expr1001", ftFloat}, {"Expr1002", ftSmallint}, {"Expr1003", ftInteger}}},
      {"SELECT x.Name FROM (SELECT Name FROM Kunden) AS x", {{"Name", ftString}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto columns = db.Run(c.sql).columns;
    ASSERT_EQ(columns.size(), c.columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
      EXPECT_EQ(columns[k].name, c.columns[k].first);
      EXPECT_EQ(columns[k].type, c.columns[k].second) << columns[k].name;
    }
  }
}

TEST(Translate, ErrorsNameTheProblemAndWhere) {
  const EngineFixture db(kTables);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"SELECT * FROM Nope", "The table or query 'Nope' does not exist in the database (at position 15"},
      {"SELECT Nope FROM Kunden", "Unknown column 'Nope' (at position 8"},
      {"SELECT k.Nope FROM Kunden AS k", "Unknown column 'k.Nope'"},
      {"SELECT Foo(Id) FROM Kunden", "Undefined function 'Foo' in expression (at position 8"},
      {"SELECT Id FROM Kunden WHERE",
       "Syntax error in SQL statement at position 28: expected an expression, found the end"},
      {"SELECT Id, FROM Kunden",
       "Syntax error in SQL statement at position 12: expected an expression, found \"FROM\""},
      {"SELECT Id FROM Kunden ORDER Id", "Syntax error in SQL statement at position 29: expected BY"},
      {"SELECT 'abc FROM Kunden", "Syntax error in SQL statement at position 8: unterminated string"},
      {"SELECT [Name FROM Kunden", "unterminated name"},
      {"SELECT #13/45/2020# FROM One",
       "Syntax error in date in SQL statement at position 8: #13/45/2020# is not a date"},
      {"SELECT Id FROM Kunden; SELECT 1", "unexpected text after the end of the statement"},
      {"DELETE FROM Kunden",
       "Only SELECT statements can run in the built-in Access engine; the statement starts with DELETE"},
      {"SELECT Id INTO x FROM Kunden", "SELECT ... INTO changes the database"},
      {"SELECT id FROM table1, table2", "The column name 'id' could refer to more than one table"},
      {"SELECT Name, Count(*) FROM Kunden", "does not include the specified expression 'Name' as part of an aggregate"},
      {"SELECT Stadt, Name FROM Kunden GROUP BY Stadt", "specified expression 'Name'"},
      {"SELECT Id FROM Kunden WHERE Seit > 'nodate'",
       "Data type mismatch in criteria expression: 'nodate' is not a date"},
      {"SELECT Left(Name) FROM Kunden", "Wrong number of arguments used with function 'Left': 1 given, 2 expected"},
      {"SELECT TOP 0 Id FROM Kunden", "TOP needs a whole number above 0"},
      {"SELECT TOP 150 PERCENT Id FROM Kunden", "TOP needs a whole number above 0"},
      {"SELECT TOP 1555555555551111111100 Id FROM Kunden", "TOP needs a whole number above 0"},
      {"SELECT TOP 2.5 Id FROM Kunden", "TOP needs a whole number above 0"},
      {"SELECT a FROM table1 UNION SELECT id, b FROM table2", "The number of columns in the SELECTs of the UNION"},
      {"SELECT Id FROM Kunden WHERE Count(*) > 1", "An aggregate function cannot stand in the WHERE clause"},
      {"SELECT Sum(Count(*)) FROM Kunden", "Cannot have aggregate function in expression"},
      {"SELECT DISTINCT Stadt FROM Kunden ORDER BY Id", "ORDER BY clause conflicts with DISTINCT"},
      {"SELECT Switch(Id > 1, 'a', 'b') FROM Kunden", "Switch needs pairs"},
      {"SELECT * FROM Kunden, Kunden", "The FROM clause names 'Kunden' twice"},
      {"SELECT *", "* needs a FROM clause: a statement without tables has no columns to select (at position 8"},
      {"SELECT 1, * WHERE 1 = 1", "* needs a FROM clause"},
      {"SELECT k.* FROM Kunden", "Unknown table or alias 'k' in k.*"},
      {"SELECT * FROM [C:\\other.mdb].[Kunden]",
       "The table 'Kunden' at position 15 is qualified by [C:\\other.mdb], which names another database or owner"},
      {"SELECT * FROM Kunden IN 'C:\\other.mdb'", "The table 'Kunden' at position 15 is qualified by IN"},
      {"SELECT Id FROM Kunden WHERE Id = [Forms]![Kunden]![Id]",
       "The statement needs a value for the parameter [Forms]![Kunden]![Id] (Value), which Access would ask for; give "
       "it as --param=\"Forms!Kunden!Id=value\" (at position 34"},
      {"SELECT Id FROM Kunden ORDER BY 3", "ORDER BY 3 names no column: the query has 1"},
      {"SELECT Id FROM Kunden UNION SELECT Id FROM Kunden ORDER BY 0", "ORDER BY 0 names no column"},
      {"SELECT Name FROM Kunden HAVING Count(*) > 1", "does not include the specified expression 'Name'"},
      {"SELECT Replace(Stadt, 'a', 'b') FROM Kunden", "Invalid use of Null (in Replace)"},
      {"SELECT 1 / (Id - 1) FROM Kunden", "Division by zero"},
      {"SELECT Id FROM Kunden WHERE Id = 1 ä", "found \"ä\""},
      {"SELECT Id FROM Kunden WHERE Id = ?", "unexpected character '?'"},
  };
  for (const auto& [sql, message] : cases) {
    const std::string got = Failure(db, sql);
    EXPECT_NE(got.find(message), std::string::npos) << sql << "\n  gave: " << got;
  }
  const std::string deep = "SELECT " + std::string(40, '-') + "1 FROM One";
  EXPECT_NE(Failure(db, deep.c_str()).find("nested too deeply"), std::string::npos);
  EXPECT_EQ(db.Run("SELECT " + std::string(30, '-') + "1 FROM One").rows, std::vector<std::string>{"1"});
}

// The column flags that change what the Access type alone gives: Short
// Date only on a Date/Time, a calculated Decimal as a Double, a Decimal's
// scale, a Text's size.
TEST(Translate, ColumnFlagsShapeTheField) {
  using access::ColumnKind;
  struct Schema : SchemaProvider {
    TableSchema table{"T",
                      "T",
                      {ColumnSchema{"D", ColumnKind::DateTime, 0, true}, ColumnSchema{"S", ColumnKind::Text, 20, true},
                       ColumnSchema{"Dec", ColumnKind::Numeric, 0, false, 3},
                       ColumnSchema{"Calc", ColumnKind::Numeric, 0, false, 3, true},
                       ColumnSchema{"X", ColumnKind::DateTimeExtended}, ColumnSchema{"C", ColumnKind::Complex}}};
    const TableSchema* FindTable(std::string_view name) const override { return name == "T" ? &table : nullptr; }
  } schema;
  const auto columns = Translate("SELECT * FROM T", schema, RegionalSettings{}).columns;
  const std::vector<ResultColumn> expected = {{"D", ftDate, 0, -1},     {"S", ftString, 20, -1}, {"Dec", ftMemo, 0, 3},
                                              {"Calc", ftFloat, 0, -1}, {"X", ftMemo, 0, -1},    {"C", ftMemo, 0, -1}};
  ASSERT_EQ(columns.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(columns[k].type, expected[k].type);
    EXPECT_EQ(columns[k].size, expected[k].size);
    EXPECT_EQ(columns[k].decimalScale, expected[k].decimalScale);
  }
  // Expressions over them: a calculated Decimal computes as a number, an
  // extended date as text.
  const auto computed = Translate("SELECT Calc + 1, X & '' FROM T", schema, RegionalSettings{}).columns;
  EXPECT_EQ(computed[0].type, ftFloat);
  EXPECT_EQ(computed[1].type, ftString);
}

}  // namespace
}  // namespace tablorn::engine::testing
