// Hostile statements and files: each ends in the engine's limit message,
// or Access's error, in bounded time and memory; inputs just past each limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/field_names.h"
#include "engine_fixture.h"
#include "records/result_set.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

std::string Repeat(const std::string& fragment, size_t times) {
  std::string out;
  for (size_t k = 0; k < times; ++k) out += fragment;
  return out;
}

struct Case {
  std::string sql;
  std::string expected;  // the outcome, or "Error: " and the start of the message
};

void Check(const EngineFixture& db, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string got = Outcome(db, c.sql);
    const bool error = c.expected.rfind("Error: ", 0) == 0;
    EXPECT_EQ(error ? got.substr(0, c.expected.size()) : got, c.expected) << c.sql.substr(0, 200);
  }
}

constexpr const char* kOne = "#table One\nX:Double\tS:Text(10)\n1\tab\n";

const std::string kDeep = "Error: Syntax error in SQL statement at ";

// Statements: the whole way, through an Access file and SQLite.
TEST(Limits, StatementsEndInTheEnginesMessages) {
  const EngineFixture db(kOne, Backend::kAccessFile);
  // A subquery at the far left of a chain stands 41 levels down; twelve
  // such nested pass the translator's depth, each chain alone does not.
  std::string nested = "X";
  for (int k = 0; k < 12; ++k) nested = "(SELECT " + nested + Repeat("+X", 40) + " FROM One)";
  // A subquery of many columns, looked up by a hash of their names; the
  // first of equal names wins as among a table's few.
  std::string wide = "1 AS c0";
  for (int k = 1; k < 100; ++k) wide += ", " + std::to_string(k) + " AS c" + std::to_string(k);
  const std::vector<Case> cases = {
      {"SELECT c99, C5, c0 FROM (SELECT " + wide + " FROM One)", "99|5|1"},
      {"SELECT d FROM (SELECT 7 AS d, " + wide + ", 8 AS D FROM One)", "7"},
      {"SELECT e FROM (SELECT " + wide + " FROM One)", "Error: Unknown column 'e'"},
      // Operator chains: the tree the left-associative loops build.
      {"SELECT 1" + Repeat("+1", 10000), kDeep},
      {"SELECT X FROM One WHERE X=1" + Repeat(" AND X=1", 5000), kDeep},
      {"SELECT X FROM One WHERE X=0" + Repeat(" OR X=0", 2500) + " OR X=1", kDeep},
      {"SELECT 'a'" + Repeat("&'a'", 5000) + " FROM One", kDeep},
      {"SELECT 2" + Repeat("^1", 5000) + " FROM One", kDeep},
      {"SELECT " + Repeat("NOT ", 5000) + "X FROM One", kDeep},
      {"SELECT 1 FROM One" + Repeat(" JOIN One ON 1", 20000), kDeep},
      {"SELECT " + nested + " FROM One", "Error: The expression is nested too deeply"},
      // Long chains below the limit run, without SQLite's nesting limits.
      {"SELECT X FROM One WHERE X=0" + Repeat(" OR X=0", 180) + " OR X=1", "1"},
      {"SELECT X FROM One WHERE X=1" + Repeat(" AND X=1", 180), "1"},
      {"SELECT 0" + Repeat("+X", 190) + " FROM One", "190"},
      {"SELECT 1" + Repeat("*X", 190) + Repeat("-X", 5) + " FROM One", "-4"},
      {"SELECT 1" + Repeat(" AND 3", 190) + Repeat(" OR 4", 5) + " FROM One", "5"},
      {"SELECT Len(S" + Repeat("&S", 190) + ") FROM One", "382"},
      {"SELECT Len(S" + Repeat("+S", 120) + ") FROM One", "242"},
      {"SELECT 1 AS A FROM One" + Repeat(" UNION SELECT 1 FROM One", 1000),
       "Error: Query is too complex for the built-in Access engine: its UNION has too many parts."},
      {"SELECT 1 AS A FROM One" + Repeat(" UNION ALL SELECT 1 FROM One", 3), "1;1;1;1"},
      // Texts: Out of string space past 8 MiB, before the text is made.
      {"SELECT Replace(Space(10000),' ',Space(100000)) FROM One", "Error: Out of string space"},
      {"SELECT Len(Space(100000000)) FROM One", "Error: Out of string space: the text would hold 100000000 bytes"},
      {"SELECT Len(Space(8388609)) FROM One", "Error: Out of string space: the text would hold 8388609 bytes"},
      {"SELECT Len(Space(8388608)) FROM One", "8388608"},
      {"SELECT Len(String(4194305,'é')) FROM One", "Error: Out of string space: the text would hold 8388610 bytes"},
      {"SELECT Len(Space(5000000) & Space(3388609)) FROM One",
       "Error: Out of string space: the text would hold "
       "8388609 bytes, more than the 8388608 the engine makes "
       "(in the & operator)"},
      {"SELECT Len(Space(5000000) + Space(3388609)) FROM One",
       "Error: Out of string space: the text would hold "
       "8388609 bytes, more than the 8388608 the engine makes "
       "(in the + operator)"},
      {"SELECT Len(Replace(Space(4194305),' ','ab')) FROM One",
       "Error: Out of string space: the text would hold 8388610 bytes, more than the 8388608 the engine makes (in "
       "Replace)"},
      {"SELECT Replace('a-b-c','-','+-+'), Replace('aXbxc','x','',1,1) FROM One", "a+-+b+-+c|abxc"},
      {"SELECT S + Null, S & Null, Null & Null FROM One", "Null|ab|Null"},
      // Doubles that overflow in SQLite's arithmetic, as in the functions.
      {"SELECT X*1E308*10 FROM One", "Error: Overflow"},
      {"SELECT -X*1E308-1E308 FROM One", "Error: Overflow"},
      {"SELECT Exp(X*1000) FROM One", "Error: Overflow (in Exp)"},
      {"SELECT (X+1)^1100 FROM One", "Error: Overflow"},
      {"SELECT X*1E308 FROM One", "1E308"},
      // Long \ Long is a Long.
      {"SELECT CLng(-2147483648)\\-1 FROM One", "Error: Overflow"},
      {"SELECT CLng(-2147483647)\\-1, -2147483648\\1, (X*2^40)\\-1 FROM One", "2147483647|-2147483648|-1099511627776"},
      // Malformed LIKE patterns.
      {"SELECT 'a' LIKE '[!' FROM One", "Error: Invalid pattern string: the \"[\" at character 1 of the pattern '[!'"},
      {"SELECT 'a' LIKE 'a*[b' FROM One", "Error: Invalid pattern string: the \"[\" at character 3"},
      {"SELECT 'a' LIKE '[z-a]' FROM One", "Error: Invalid pattern string: the range z-a in the pattern '[z-a]' runs"},
      {"SELECT 'b' LIKE '[a-c]', 'ab' LIKE 'a[]b', '[' LIKE '[[]' FROM One", "True|True|True"},
  };
  Check(db, cases);
}

// A chain of saved queries, each selecting from the next; the last reads One.
std::string Chain(int length) {
  std::string out = kOne;
  for (int k = 1; k <= length; ++k) {
    out += "#query Q" + std::to_string(k) + "\n1\t1\t\\N\t\\N\t\\N\n6\t0\tX\t\\N\t\\N\n5\t0\t\\N\t" +
           (k < length ? "Q" + std::to_string(k + 1) : std::string("One")) + "\t\\N\n";
  }
  return out;
}

// Saved queries that each join the next to itself: twice as many per level.
std::string Doubling(int length) {
  std::string out = kOne;
  for (int k = 1; k <= length; ++k) {
    const std::string next = k < length ? "Q" + std::to_string(k + 1) : std::string("One");
    out += "#query Q" + std::to_string(k) + "\n1\t1\t\\N\t\\N\t\\N\n6\t0\ta.X\t\\N\t\\N\n5\t0\t\\N\t" + next +
           "\ta\n5\t0\t\\N\t" + next + "\tb\n7\t1\ta.X = b.X\ta\tb\n";
  }
  return out;
}

// A saved query of many join rows.
std::string Joins(int count) {
  std::string out = std::string(kOne) + "#query J\n1\t1\t\\N\t\\N\t\\N\n6\t0\tt0.X\t\\N\t\\N\n";
  for (int k = 0; k <= count; ++k) out += "5\t0\t\\N\tOne\tt" + std::to_string(k) + "\n";
  for (int k = 1; k <= count; ++k) out += "7\t1\tt0.X = t" + std::to_string(k) + ".X\tt0\tt" + std::to_string(k) + "\n";
  return out;
}

TEST(Limits, SavedQueriesNestAndExpandWithinLimits) {
  const struct {
    std::string description;
    std::string expected;
    std::string sql = "SELECT * FROM Q1";
  } cases[] = {
      {Chain(5), "1"},
      {Chain(50), "1"},
      {Chain(51),
       "Error: The saved query 'Q1' cannot be used: its saved queries are nested more than 50 levels deep, as in "
       "Access (at 'Q51')"},
      {Chain(5000), "Error: The saved query 'Q1' cannot be used: its saved queries are nested more than 50"},
      {Doubling(3), "1"},
      {std::string(kOne) + "#query Big\n1\t1\t\\N\t\\N\t\\N\n6\t0\tX\t\\N\t\\N\n5\t0\t\\N\tOne\t\\N\n8\t0\tS <> '" +
           std::string(250000, 'a') + "'\t\\N\t\\N\n",
       "Error: The saved query 'Big' cannot be used: the statement with the saved queries it names expanded holds "
       "more than 250000 bytes of SQL (at 'Big') (at position 15 of the SQL statement)",
       "SELECT * FROM Big"},
      {Joins(3), "1", "SELECT * FROM J"},
      {Joins(5000), "Error: The saved query 'J' cannot be used: it has 5000 joins, more than 64", "SELECT * FROM J"},
      {Doubling(8), "Error: Query is too complex for the built-in Access engine: it joins too many tables"},
      {Doubling(13),
       "Error: The saved query 'Q1' cannot be used: the statement with the saved queries it names expanded holds "
       "more than 250000 bytes of SQL (at 'Q"},
  };
  for (const auto& c : cases) {
    const EngineFixture db(c.description, Backend::kAccessFile);
    const std::string got = Outcome(db, c.sql);
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected);
  }
}

// The names ResultSet::UniqueFieldName gives field by field, which the
// hash lookup must give alike.
TEST(Limits, FieldNamesAsTheResultSetGivesThem) {
  const std::vector<std::string> names = {"X", "x",   "X_1", "X", "x_2", "Expr1000", "ä", "Ä", "ä_1", "\xE2\x84\xAA",
                                          "k", "K_1", "X",   "i", "I",   "\xC3"};
  for (const TextMode mode : {TextMode::Utf8, TextMode::SingleByte}) {
    ResultSet set(mode);
    detail::FieldNames unique(mode);
    for (size_t k = 0; k < names.size(); ++k) {
      const std::string expected = set.UniqueFieldName(names[k]);
      set.AddField(Field(expected, static_cast<int32_t>(k + 1), ftString, 10));
      EXPECT_EQ(unique.Unique(names[k]), expected) << k;
    }
  }
  // Many equal names: one pass, X, X_1 ... X_39999.
  detail::FieldNames unique(TextMode::Utf8);
  std::string last;
  for (int k = 0; k < 40000; ++k) last = unique.Unique("X");
  EXPECT_EQ(last, "X_39999");
  EXPECT_EQ(unique.Unique("X_5"), "X_5_1");
}

}  // namespace
}  // namespace tablorn::engine::testing
