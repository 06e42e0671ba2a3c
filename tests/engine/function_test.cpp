// Access's functions and operators, one expression and its documented
// result per case; N, S and D are a Null number, text and date.
#include <gtest/gtest.h>

#include "engine/function_table.h"
#include "engine_fixture.h"
#include "engine_tables.h"

namespace tablorn::engine::testing {
namespace {

struct Case {
  const char* expression;
  const char* expected;  // "Error: ..." matches the start of a failure's message
};

// In memory and through an Access file (see dialect_test.cpp).
void Check(const std::vector<Case>& cases) {
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(kTables, backend);
    for (const Case& c : cases) {
      const std::string got = db.Evaluate(c.expression);
      const std::string expected = c.expected;
      if (expected.rfind("Error: ", 0) == 0) {
        EXPECT_EQ(got.substr(0, expected.size()), expected) << c.expression;
      } else {
        EXPECT_EQ(got, expected) << c.expression;
      }
    }
  }
}

TEST(Functions, Text) {
  // clang-format off
  Check({
      {"Len('Müller')", "6"}, {"Len(12)", "2"}, {"Len(S)", "Null"}, {"Len('')", "0"},
      {"Left('Access', 3)", "Acc"}, {"Left('Ab', 5)", "Ab"}, {"Left(S, 2)", "Null"},
      {"Left('Ab', -1)", "Error: Invalid procedure call"}, {"Left('Ab', N)", "Error: Invalid use of Null"},
      {"Right('Access', 3)", "ess"}, {"Right('Müller', 5)", "üller"},
      {"Mid('Access', 2, 3)", "cce"}, {"Mid('Access', 4)", "ess"}, {"Mid('Access', 10)", ""},
      {"Mid('Access', 5, 10)", "ss"}, {"Mid(S, 1)", "Null"}, {"Mid('x', 0)", "Error: Invalid procedure call"},
      {"InStr('Access', 'c')", "2"}, {"InStr(3, 'Access', 'c')", "3"}, {"InStr('Access', 'C')", "2"},
      {"InStr(1, 'Access', 'C', 0)", "0"}, {"InStr('Access', 'z')", "0"}, {"InStr('abc', '')", "1"},
      {"InStr(5, 'abc', 'c')", "0"}, {"InStr('', 'a')", "0"}, {"InStr(S, 'a')", "Null"},
      {"InStrRev('abcabc', 'b')", "5"}, {"InStrRev('abcabc', 'b', 4)", "2"}, {"InStrRev('abc', 'x')", "0"},
      {"UCase('müller')", "MÜLLER"}, {"LCase('ÄÖÜ Straße')", "äöü straße"}, {"UCase(S)", "Null"},
      {"Trim('  a b  ')", "a b"}, {"LTrim('  a ')", "a "}, {"RTrim(' a  ')", " a"},
      {"Replace('aBcabc', 'b', 'x')", "axcaxc"}, {"Replace('abcabc', 'b', 'x', 3)", "caxc"},
      {"Replace('abcabc', 'b', 'x', 1, 1)", "axcabc"}, {"Replace('aBc', 'b', 'x', 1, -1, 0)", "aBc"},
      {"Replace(S, 'a', 'b')", "Error: Invalid use of Null"},
      {"Space(3)", "   "}, {"String(3, 'xy')", "xxx"}, {"String(2, 65)", "AA"}, {"String(N, 'a')", "Null"},
      {"StrReverse('Müller')", "rellüM"}, {"StrReverse(S)", "Error: Invalid use of Null"},
      {"StrComp('abc', 'ABC')", "0"}, {"StrComp('a', 'b')", "-1"}, {"StrComp('abc', 'ABC', 0)", "1"},
      {"StrComp(S, 'a')", "Null"},
      {"Asc('A')", "65"}, {"Asc('é')", "233"}, {"Asc('€')", "128"}, {"Asc('')", "Error: Invalid procedure call"},
      {"Chr(65)", "A"}, {"Chr(233)", "é"}, {"Chr(128)", "€"}, {"Chr(256)", "Error: Invalid procedure call"},
  });
  // clang-format on
}

TEST(Functions, NumbersAndOperators) {
  // clang-format off
  Check({
      {"Int(-2.5)", "-3"}, {"Fix(-2.5)", "-2"}, {"Int(2.7)", "2"}, {"Abs(-3)", "3"},
      {"Int(N)", "Null"}, {"Abs(-9223372036854775807 - 1)", "Error: Overflow"},
      {"(-9223372036854775807 - 1) \\ -1", "Error: Overflow"},
      {"Sgn(-0.5)", "-1"}, {"Sgn(0)", "0"}, {"Sgn(7)", "1"},
      {"Round(2.5)", "2"}, {"Round(3.5)", "4"}, {"Round(-2.5)", "-2"}, {"Round(1.2345, 2)", "1.23"},
      {"Round(0.125, 2)", "0.12"}, {"Round(N)", "Null"}, {"Round(1.5, -1)", "Error: Invalid procedure call"},
      {"Sqr(16)", "4"}, {"Sqr(-1)", "Error: Invalid procedure call"}, {"Exp(0)", "1"}, {"Log(1)", "0"},
      {"Log(0)", "Error: Invalid procedure call"},
      {"7 \\ 2", "3"}, {"7.6 \\ 2", "4"}, {"-7 \\ 2", "-3"}, {"7 Mod 3", "1"}, {"-7 Mod 3", "-1"},
      {"12.6 Mod 5", "3"}, {"5 Mod 0", "Error: Division by zero"}, {"N Mod 2", "Null"},
      {"2 ^ 10", "1024"}, {"-2 ^ 2", "-4"}, {"2 ^ -1", "0.5"}, {"7 / 2", "3.5"}, {"1 / 0", "Error: Division by zero"},
      {"N + 1", "Null"}, {"5 AND 3", "1"}, {"5 OR 3", "7"}, {"NOT 0", "-1"}, {"True AND False", "False"},
      {"True OR N", "True"}, {"False AND N", "False"}, {"1 = 1", "True"}, {"1 < N", "Null"},
      {"'müller gmbh' = 'Müller GmbH'", "True"}, {"'a' < 'B'", "True"}, {"'é' = 'e'", "False"},
      {"'a' & N & 'b'", "ab"}, {"N & S", "Null"}, {"1.5 & ''", "1.5"}, {"True & ''", "True"},
      {"#1/2/2020# & ''", "1/2/20"}, {"#13:45:00# & ''", "13:45:00"}, {"'a' + 'b'", "ab"}, {"'a' + S", "Null"},
      {"#1/1/2024# + 1", "2024-01-02"}, {"#1/2/2024# - #1/1/2024#", "1"},
  });
  // clang-format on
}

TEST(Functions, LikePatterns) {
  // clang-format off
  Check({
      {"'Müller' LIKE 'm*'", "True"}, {"'Müller' LIKE 'M?ller'", "True"}, {"'MÜLLER' LIKE '*ü*'", "True"},
      {"'a1' LIKE 'a#'", "True"}, {"'aa' LIKE 'a#'", "False"}, {"'b' LIKE '[a-c]'", "True"},
      {"'d' LIKE '[!a-c]'", "True"}, {"'b' LIKE '[!a-c]'", "False"}, {"'a*a' LIKE 'a[*]a'", "True"},
      {"'aaa' LIKE 'a[*]a'", "False"}, {"'abc' LIKE 'ab'", "False"}, {"'aBBBa' LIKE 'a*a'", "True"},
      {"'aBC' LIKE 'a*a'", "False"}, {"'An9' LIKE 'a[!b-m]#'", "True"}, {"'aj0' LIKE 'a[!b-m]#'", "False"},
      {"'a-b' LIKE 'a[-]b'", "True"}, {"'ab' LIKE 'a[]b'", "True"}, {"'' LIKE '*'", "True"},
      {"S LIKE '*'", "Null"}, {"'ä' LIKE '[a-z]'", "True"}, {"'5%' LIKE '5[%]'", "True"},
      {"'abc' LIKE 'a%'", "True"}, {"'abc' LIKE 'a_c'", "True"}, {"#1/2/2020# LIKE '1/*'", "True"},
  });
  // clang-format on
}

TEST(Functions, ConversionsAndTests) {
  // clang-format off
  Check({
      {"Val('  1 2 3abc')", "123"}, {"Val('12.5e2x')", "1250"}, {"Val('&HFF')", "255"}, {"Val('&HFFFF')", "-1"},
      {"Val('abc')", "0"}, {"Val('-1.5')", "-1.5"}, {"Val(S)", "Error: Invalid use of Null"},
      {"Val('1e999')", "Error: Overflow"}, {"Val('-1 D 400')", "Error: Overflow"}, {"Val('1e-999')", "0"},
      {"Str(12)", " 12"}, {"Str(-12.5)", "-12.5"}, {"Str(N)", "Null"},
      {"CStr(12.5)", "12.5"}, {"CStr(True)", "True"}, {"CStr(#1/2/2020#)", "1/2/20"},
      {"CStr(#1/2/2020 13:05#)", "1/2/20 13:05:00"}, {"CStr(N)", "Error: Invalid use of Null"},
      {"CInt(2.5)", "2"}, {"CInt(3.5)", "4"}, {"CInt(-2.5)", "-2"}, {"CInt('12')", "12"},
      {"CInt(40000)", "Error: Overflow"}, {"CInt('x')", "Error: Type mismatch"}, {"CLng(1.5)", "2"},
      {"CDbl('1.5')", "1.5"}, {"CSng(0.1)", "0.100000001490116"}, {"CCur(1.23456)", "1.2346"},
      {"CBool(0)", "False"}, {"CBool('True')", "True"}, {"CBool(5)", "True"}, {"CBool('x')", "Error: Type mismatch"},
      {"CDate('2020-01-05')", "2020-01-05"}, {"CDate('1/5/2020 10:30 PM')", "2020-01-05 22:30:00"},
      {"CDate('5 January 2020')", "2020-01-05"}, {"CDate('abc')", "Error: Type mismatch"},
      {"IIf(N IS NULL, 'yes', 'no')", "yes"}, {"IIf(1 = 0, 1 / 0, 2)", "2"}, {"IIf(Null, 1, 2)", "2"},
      {"IIf(True, 1, 'x')", "1"},
      {"Nz(N, 0)", "0"}, {"Nz(S)", ""}, {"Nz('a', 'b')", "a"},
      {"IsNull(N)", "True"}, {"IsNull(1)", "False"}, {"IsNumeric('12.5')", "True"}, {"IsNumeric('abc')", "False"},
      {"IsNumeric(N)", "False"}, {"IsNumeric('')", "False"}, {"IsNumeric(#1/1/2024#)", "False"},
      {"IsDate('2024-02-29')", "True"}, {"IsDate('2024-02-30')", "False"}, {"IsDate(#1/1/2024#)", "True"},
      {"IsDate(N)", "False"}, {"IsDate(45000)", "False"},
      {"Switch(1 > 2, 'a', 2 > 1, 'b')", "b"}, {"Switch(1 > 2, 'a')", "Null"},
      {"Choose(2, 'a', 'b', 'c')", "b"}, {"Choose(4, 'a', 'b')", "Null"}, {"Choose(2.4, 'a', 'b', 'c')", "b"},
  });
  // clang-format on
}

TEST(Functions, Dates) {
  // clang-format off
  Check({
      {"Year(#2/29/2024#)", "2024"}, {"Month(#2/29/2024#)", "2"}, {"Day(#2/29/2024#)", "29"},
      {"Hour(#13:45:30#)", "13"}, {"Minute(#13:45:30#)", "45"}, {"Second(#13:45:30#)", "30"},
      {"Weekday(#2/29/2024#)", "5"}, {"Weekday(#2/29/2024#, 2)", "4"}, {"Year(D)", "Null"},
      {"Year('2024-02-29')", "2024"},
      {"DateSerial(2024, 2, 30)", "2024-03-01"}, {"DateSerial(2024, 13, 1)", "2025-01-01"},
      {"DateSerial(2024, 3, 0)", "2024-02-29"}, {"DateSerial(1990 - 10, 8 - 2, 1 - 1)", "1980-05-31"},
      {"DateSerial(20, 1, 1)", "2020-01-01"}, {"DateSerial(95, 1, 1)", "1995-01-01"},
      {"TimeSerial(13, 45, 30)", "1899-12-30 13:45:30"}, {"TimeSerial(25, 0, 0)", "1899-12-31 01:00:00"},
      {"DateValue('2024-02-29 13:45')", "2024-02-29"}, {"TimeValue('1:45 PM')", "1899-12-30 13:45:00"},
      {"DateAdd('m', 1, #1/31/1995#)", "1995-02-28"}, {"DateAdd('m', 1, #1/31/1996#)", "1996-02-29"},
      {"DateAdd('yyyy', 1, #2/29/2024#)", "2025-02-28"}, {"DateAdd('q', 1, #1/15/2024#)", "2024-04-15"},
      {"DateAdd('d', 10, #12/25/2023#)", "2024-01-04"}, {"DateAdd('y', 1, #12/31/2023#)", "2024-01-01"},
      {"DateAdd('w', 1, #1/5/2024#)", "2024-01-06"}, {"DateAdd('ww', 1, #1/5/2024#)", "2024-01-12"},
      {"DateAdd('h', 2, #1/1/2024 23:00#)", "2024-01-02 01:00:00"}, {"DateAdd('n', -30, #1/1/2024#)", "2023-12-31 23:30:00"},
      {"DateAdd('s', 90, #1/1/2024#)", "2024-01-01 00:01:30"}, {"DateAdd('d', 1, D)", "Null"},
      {"DateAdd('x', 1, #1/1/2024#)", "Error: Invalid procedure call"},
      {"DateAdd('yyyy', -2000, #1/1/2024#)", "Error: Invalid procedure call"},
      {"DateDiff('yyyy', #12/31/2023#, #1/1/2024#)", "1"}, {"DateDiff('d', #12/31/2023 23:59#, #1/1/2024 00:01#)", "1"},
      {"DateDiff('m', #1/31/2024#, #2/1/2024#)", "1"}, {"DateDiff('q', #3/31/2024#, #4/1/2024#)", "1"},
      {"DateDiff('ww', #1/6/2024#, #1/7/2024#)", "1"}, {"DateDiff('ww', #1/7/2024#, #1/13/2024#)", "0"},
      {"DateDiff('w', #1/1/2024#, #1/15/2024#)", "2"}, {"DateDiff('h', #1/1/2024 10:59#, #1/1/2024 11:00#)", "1"},
      {"DateDiff('n', #10:00#, #10:30#)", "30"}, {"DateDiff('s', #10:00#, #10:01#)", "60"},
      {"DateDiff('d', #1/10/2024#, #1/1/2024#)", "-9"}, {"DateDiff('yyyy', #1/1/2020#, #12/31/2024#)", "4"},
      {"DateDiff('d', D, #1/1/2024#)", "Null"},
      {"DatePart('q', #8/15/2024#)", "3"}, {"DatePart('y', #2/1/2024#)", "32"}, {"DatePart('w', #2/29/2024#)", "5"},
      {"DatePart('ww', #1/1/2024#)", "1"}, {"DatePart('ww', #12/31/2024#)", "53"},
      {"DatePart('ww', #1/4/2024#, 2, 2)", "1"}, {"DatePart('ww', #1/1/2021#, 2, 2)", "53"},
      {"DatePart('yyyy', D)", "Null"},
  });
  // clang-format on
}

TEST(Functions, Format) {
  // clang-format off
  Check({
      {"Format(#2/29/2024 13:45:30#, 'yyyy-mm-dd hh:nn:ss')", "2024-02-29 13:45:30"},
      {"Format(#2/29/2024#, 'dd.mm.yyyy')", "29.02.2024"}, {"Format(#2/29/2024#, 'mmmm d, yyyy')", "February 29, 2024"},
      {"Format(#2/29/2024#, 'ddd dddd mmm')", "Thu Thursday Feb"}, {"Format(#1/5/2024 13:05#, 'h:mm AM/PM')", "1:05 PM"},
      {"Format(#1/5/2024 13:05#, 'hh:mm am/pm')", "01:05 pm"}, {"Format(#1/5/2024 9:05#, 'h:nn a/p')", "9:05 a"},
      {"Format(#5/1/2024#, 'q')", "2"}, {"Format(#2/1/2024#, 'y')", "32"}, {"Format(#2/29/2024#, 'w')", "5"},
      {"Format(#2/29/2024#, 'yy')", "24"}, {"Format(#2/29/2024#, '\\Q q \"of\" yyyy')", "Q 1 of 2024"},
      {"Format(#2/29/2024#, 'Short Date')", "2/29/24"}, {"Format(#2/29/2024#, 'Medium Date')", "29-Feb-24"},
      {"Format(#1/5/2024 13:05#, 'Short Time')", "13:05"}, {"Format(#1/5/2024 13:05#, 'Medium Time')", "01:05 PM"},
      {"Format(#2/29/2024 13:05#, 'General Date')", "2/29/24 13:05:00"}, {"Format('2024-02-29', 'dd/mm/yyyy')", "29/02/2024"},
      {"Format(1234.5, '#,##0.00')", "1,234.50"}, {"Format(0.5, '0.00%')", "50.00%"}, {"Format(-5, '0;(0)')", "(5)"},
      {"Format(0, '0;(0);\\Z\\e\\r\\o')", "Zero"}, {"Format(1234.5, 'Fixed')", "1234.50"},
      {"Format(1234.5, 'Standard')", "1,234.50"}, {"Format(0.125, '0.00')", "0.13"}, {"Format(2.5, '0')", "3"},
      {"Format(-2.5, '0')", "-3"}, {"Format(12345.678, '0.00E+00')", "1.23E+04"}, {"Format(0.00123, '0.0E-0')", "1.2E-3"},
      {"Format(5, '000')", "005"}, {"Format(0.5, '#.##')", ".5"}, {"Format(1234567, '#,##0')", "1,234,567"},
      {"Format(1234567, '#,##0,')", "1,235"}, {"Format(12, '$0.00')", "$12.00"},
      {"Format(1, 'Yes/No')", "Yes"}, {"Format(0, 'True/False')", "False"}, {"Format(0, 'On/Off')", "Off"},
      {"Format(0.25, 'Percent')", "25.00%"}, {"Format(1234.5, 'Scientific')", "1.23E+03"},
      {"Format('abc', '>')", "ABC"}, {"Format('ABC', '<')", "abc"}, {"Format('abc', '@@@@@')", "  abc"},
      {"Format('abc', '!@@@@@')", "abc  "}, {"Format('5551234', '@@@-@@@@')", "555-1234"},
      {"Format(N, '0')", "Null"}, {"Format(N, '0;0;0;\\N\\o\\n\\e')", "None"}, {"Format(1.5)", "1.5"},
      {"Format('x')", "x"}, {"Format(True)", "True"}, {"Format('abc', '0.00')", "abc"},
  });
  // clang-format on
}

// Every registered function with awkward arguments (every pair for up to
// two parameters, then one awkward argument at a time among ordinary ones)
// ends in a value or in an error of its own; SQLite's generic messages would
// tell the user nothing. The sanitizer build runs the same calls.
// The further functions of Access's expression service that saved queries
// use; values as Access documents them (VBA's Rnd sequence: Rnd(-1) is
// 0.224007010459900 after its seed, the first Rnd of a run 0.705547511577606).
TEST(Functions, FurtherExpressionServiceFunctions) {
  // clang-format off
  Check({
      {"Partition(20, 0, 98, 5)", "20:24"}, {"Partition(20, 0, 99, 5)", " 20: 24"},
      {"Partition(99, 0, 99, 5)", " 95: 99"}, {"Partition(-5, 0, 99, 5)", "   : -1"},
      {"Partition(150, 0, 99, 5)", "100:   "}, {"Partition(N, 0, 9, 1)", "Null"},
      {"Partition(1, 5, 2, 1)", "Error: Invalid procedure call"},
      {"StrConv('hello WORLD', 3)", "Hello World"}, {"StrConv('abc', 1)", "ABC"}, {"StrConv('ÄBC', 2)", "äbc"},
      {"StrConv(S, 1)", "Null"}, {"StrConv('a', 5)", "Error: Invalid procedure call"},
      {"MonthName(2)", "February"}, {"MonthName(12, True)", "Dec"}, {"MonthName(13)", "Error: Invalid procedure"},
      {"WeekdayName(1)", "Sunday"}, {"WeekdayName(1, True, 2)", "Mon"}, {"WeekdayName(7, False, 2)", "Sunday"},
      {"FormatNumber(1234.567)", "1,234.57"}, {"FormatNumber(1234.567, 0)", "1,235"},
      {"FormatNumber(-0.5, 2, 0)", "-.50"}, {"FormatNumber(-1234.5, 1, -1, -1)", "(1,234.5)"},
      {"FormatNumber(1234.5, 2, -1, 0, 0)", "1234.50"}, {"FormatNumber(N)", "Null"},
      {"FormatPercent(0.256)", "25.60%"}, {"FormatPercent(0.256, 0)", "26%"},
      {"FormatCurrency(1234.5)", "1,234.50"},
      {"FormatDateTime(#2/29/2024 13:45:10#, 2)", "2/29/24"}, {"FormatDateTime(#2/29/2024 13:45:10#, 3)", "13:45:10"},
      {"FormatDateTime(#2/29/2024 13:45:10#, 4)", "13:45"}, {"FormatDateTime(#2/29/2024 13:45:10#)", "2/29/24 13:45:10"},
      {"Hex(255)", "FF"}, {"Hex(-1)", "FFFF"}, {"Hex(-40000)", "FFFF63C0"}, {"Hex(2.5)", "2"}, {"Hex(3.5)", "4"},
      {"Oct(8)", "10"}, {"Oct(-1)", "177777"}, {"Hex(N)", "Null"},
      {"Atn(1) * 4", "3.14159265358979"}, {"Sin(0)", "0"}, {"Cos(0)", "1"}, {"Tan(0)", "0"}, {"Sin(N)", "Null"},
      {"Rnd(-1)", "0.2240070104599"}, {"Rnd(0)", "0.2240070104599"}, {"Rnd() >= 0 AND Rnd() < 1", "True"},
      {"Timer() >= 0 AND Timer < 86400", "True"},
      {"CByte(255.4)", "255"}, {"CByte(256)", "Error: Overflow"}, {"CDec(1.5)", "1.5"}, {"CVar(3)", "3"},
      {"CVDate('2024-02-29')", "2024-02-29"}, {"IsEmpty(N)", "False"},
      {"VarType(N)", "1"}, {"VarType(1)", "3"}, {"VarType('x')", "8"}, {"VarType(#1/1/2020#)", "7"},
      {"VarType(CCur(1))", "6"}, {"VarType(1.5)", "5"}, {"VarType(True)", "11"},
      {"TypeName(N)", "Null"}, {"TypeName('x')", "String"}, {"TypeName(CCur(1))", "Currency"},
      {"TypeName(2)", "Long"}, {"TypeName(CByte(1))", "Byte"},
      // The $ forms return text.
      {"Left$('Access', 2)", "Ac"}, {"Format$(1.5, '0.00')", "1.50"}, {"UCase$('a')", "A"},
      {"Len$('x')", "Error: Undefined function 'Len$'"},
  });
  // clang-format on
}

TEST(Functions, AwkwardArgumentsGiveAValueOrTheirOwnError) {
  // clang-format off
  const std::vector<std::string> awkward = {
      "Null", "0", "-1", "0.5", "2147483648", "1e308", "-1e308", "''", "'x'", "String(300, 'é')",
      "#12/31/9999 23:59:59#", "#1/1/100#", "'yyyy-mm-dd hh:nn:ss AM/PM'", "'&H'", "True"};
  // clang-format on
  const EngineFixture db(kTables, Backend::kMemory);
  const auto call = [&](const detail::FunctionSpec& f, const std::vector<std::string>& args) {
    std::string sql = std::string(f.name) + "(";
    for (size_t k = 0; k < args.size(); ++k) sql += (k == 0 ? "" : ", ") + args[k];
    sql += ")";
    const std::string got = db.Evaluate(sql);
    for (const char* message : {"SQL logic error", "string or blob too big", "out of memory", "unknown error",
                                "wrong number of arguments", "no such function", "(no row)", "Syntax error"}) {
      if (got.find(message) != std::string::npos) ADD_FAILURE() << sql << ": " << got;
    }
  };
  for (const detail::FunctionSpec* f = detail::FunctionsBegin(); f != detail::FunctionsEnd(); ++f) {
    if (f->name.empty()) continue;  // the translator's own helpers
    const int most = f->maxArgs < 0 ? 3 : std::min(f->maxArgs, 3);
    for (int n = std::max(f->minArgs, 0); n <= most; ++n) {
      if (n <= 2) {
        const size_t combinations = n == 0 ? 1 : n == 1 ? awkward.size() : awkward.size() * awkward.size();
        for (size_t c = 0; c < combinations; ++c) {
          std::vector<std::string> args;
          for (int k = 0, rest = static_cast<int>(c); k < n; ++k, rest /= static_cast<int>(awkward.size())) {
            args.push_back(awkward[static_cast<size_t>(rest) % awkward.size()]);
          }
          call(*f, args);
        }
        continue;
      }
      for (int k = 0; k < n; ++k) {
        for (const std::string& value : awkward) {
          std::vector<std::string> args(static_cast<size_t>(n), "1");
          args[static_cast<size_t>(k)] = value;
          call(*f, args);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tablorn::engine::testing
