#include "odbc/sql_text.h"

#include <gtest/gtest.h>

namespace tablorn {
namespace {

using Names = std::vector<std::string>;

TEST(SqlText, ParameterMarkers) {
  const struct {
    const char* sql;
    Names names;
  } cases[] = {
      {"SELECT * FROM t", {}},
      {"SELECT * FROM t WHERE a = :id AND b = :name AND c = :id", {"id", "name"}},
      {"SELECT * FROM t WHERE a = ? AND b = ?", {""}},
      {"WHERE a = '12:30' AND b = \"x:y\" AND c = `p:q`", {}},
      {"WHERE a = 'it''s :x' AND b = 'a\\' :y'", {}},
      {"WHERE a::int = 1 AND b := 2 AND c : 3", {}},
      {"WHERE a = 'unclosed :x", {}},
      {"-- note :x\r\nSELECT :y", {"y"}},
      {"/* :x **/ SELECT :y", {"y"}},
      {"SELECT 1 /* :x", {}},
      {"WHERE a = :\"my name\" AND b = :", {"my name", ""}},
      // Brackets and #...# dates are ordinary text here.
      {"WHERE [a:b] = 1", {"b"}},
      {"WHERE t = #12:30:00#", {"30:00#"}},
      {"WHERE a=:x+1 OR b=:y|c", {"x", "y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanParamMarkers(c.sql), c.names) << c.sql;
  }
}

TEST(SqlText, MarkersAreReplacedByQuestionMarks) {
  EXPECT_EQ(ReplaceParamMarkers("WHERE t = #12:30:00# AND x = :id AND y = :\"a b\" AND z = ?"),
            "WHERE t = #12? AND x = ? AND y = ? AND z = ?");
  EXPECT_EQ(ReplaceParamMarkers("WHERE a = '12:30' AND b::int = 1"), "WHERE a = '12:30' AND b::int = 1");
}

TEST(SqlText, StatementForDriverDropsTrailingBlanksAndOneSemicolon) {
  EXPECT_EQ(StatementForDriver("SELECT * FROM t \r\n"), "SELECT * FROM t");
  EXPECT_EQ(StatementForDriver("SELECT * FROM t ;  \r\n"), "SELECT * FROM t");
  EXPECT_EQ(StatementForDriver("SELECT * FROM t;;"), "SELECT * FROM t;");
  EXPECT_EQ(StatementForDriver("  SELECT 1"), "  SELECT 1");
}

TEST(SqlText, LineBreaksBecomeCrLf) { EXPECT_EQ(JoinSqlLines("a\nb\r\nc\rd\n\ne"), "a\r\nb\r\nc\r\nd\r\n\r\ne"); }

}  // namespace
}  // namespace tablorn
