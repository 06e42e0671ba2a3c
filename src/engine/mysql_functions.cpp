// The MySQL form of each Access function: one row per function and number of arguments.
#include "engine/mysql_functions.h"

#include <iterator>

#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

// CLng and CInt round half to even, as Access does: a half is rounded by
// way of its double's half, ROUND alone would round it away from zero.
#define TABLORN_EVEN_ROUND "IF(ABS({1} - TRUNCATE({1}, 0)) = 0.5, 2 * ROUND({1} / 2), ROUND({1}))"

constexpr MysqlFunctionRow kRows[] = {
    {"IIf", 3, "IF({1}, {2}, {3})"},
    // Nz of a Null without a second argument is Access's empty value,
    // written as an empty text in a query's result.
    {"Nz", 1, "COALESCE({1}, '')"},
    {"Nz", 2, "COALESCE({1}, {2})"},
    {"Left", 2, "LEFT({1}, {2})"},
    {"Right", 2, "RIGHT({1}, {2})"},
    {"Mid", 2, "SUBSTRING({1}, {2})"},
    {"Mid", 3, "SUBSTRING({1}, {2}, {3})"},
    {"Len", 1, "CHAR_LENGTH({1})"},
    {"UCase", 1, "UPPER({1})"},
    {"LCase", 1, "LOWER({1})"},
    {"Trim", 1, "TRIM({1})"},
    {"LTrim", 1, "LTRIM({1})"},
    {"RTrim", 1, "RTRIM({1})"},
    {"Space", 1, "SPACE({1})"},
    {"InStr", 2, "LOCATE({2}, {1})"},
    {"InStr", 3, "LOCATE({3}, {2}, {1})"},
    {"Year", 1, "YEAR({1})"},
    {"Month", 1, "MONTH({1})"},
    {"Day", 1, "DAYOFMONTH({1})"},
    {"Hour", 1, "HOUR({1})"},
    {"Minute", 1, "MINUTE({1})"},
    {"Second", 1, "SECOND({1})"},
    {"Now", 0, "NOW()"},
    {"Date", 0, "CURDATE()"},
    {"Time", 0, "CURTIME()"},
    {"CStr", 1, "CAST({1} AS CHAR)"},
    {"CDbl", 1, "CAST({1} AS DOUBLE)"},
    {"CLng", 1, "CAST(" TABLORN_EVEN_ROUND " AS SIGNED)"},
    {"CInt", 1, "CAST(" TABLORN_EVEN_ROUND " AS SIGNED)"},
    {"Abs", 1, "ABS({1})"},
    {"Sgn", 1, "SIGN({1})"},
    {"Sqr", 1, "SQRT({1})"},
    {"Int", 1, "FLOOR({1})"},
    {"Fix", 1, "TRUNCATE({1}, 0)"},
    {"Exp", 1, "EXP({1})"},
    {"Log", 1, "LN({1})"},
    {"Count", 1, "COUNT({1})"},
    {"Sum", 1, "SUM({1})"},
    {"Avg", 1, "AVG({1})"},
    {"Min", 1, "MIN({1})"},
    {"Max", 1, "MAX({1})"},
    {"StDev", 1, "STDDEV_SAMP({1})"},
    {"StDevP", 1, "STDDEV_POP({1})"},
    {"Var", 1, "VAR_SAMP({1})"},
    {"VarP", 1, "VAR_POP({1})"},
    {"First", 1, "", "Access's First takes the value of the first record read, which MySQL does not keep"},
    {"Last", 1, "", "Access's Last takes the value of the last record read, which MySQL does not keep"},
    {"Round", 1, "", "Access rounds halves to even, MySQL's ROUND does not for exact numbers"},
    {"Round", 2, "", "Access rounds halves to even, MySQL's ROUND does not for exact numbers"},
    {"Replace", 3, "", "Access's Replace compares without letter case, MySQL's REPLACE with it"},
    {"Format", 2, "", "Format pictures are not translated yet"},
    {"DateAdd", 3, "", "DateAdd is not translated yet"},
    {"DateDiff", 3, "", "DateDiff is not translated yet"},
    {"DatePart", 2, "", "DatePart is not translated yet"},
    {"Choose", -1, "", "Choose is not translated yet"},
    {"DLookup", -1, "", "domain functions read other queries at run time"},
};

#undef TABLORN_EVEN_ROUND

}  // namespace

const MysqlFunctionRow* FindMysqlFunction(std::string_view name, int args) {
  for (const MysqlFunctionRow& row : kRows) {
    if (SameTextAscii(row.access, name) && (row.args == args || row.args == -1)) return &row;
  }
  return nullptr;
}

bool IsMysqlFunctionName(std::string_view name) {
  for (const MysqlFunctionRow& row : kRows) {
    if (SameTextAscii(row.access, name)) return true;
  }
  return false;
}

}  // namespace tablorn::engine::detail
