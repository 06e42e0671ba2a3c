// Generated Access expressions and statements run by the engine and, translated by the MySQL back end, by a
// MariaDB server over the DUMP-loaded tables: both must give the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/mysql_translate.h"
#include "export_test_support.h"
#include "normal_rows.h"
#include "support/mariadb_server.h"
#include "support/temp_dir.h"

namespace tablorn::test {
namespace {

// Every kind with its awkward values: Nulls, empty texts, texts differing
// in case, halves of both signs for rounding, Currency and Decimal with
// four decimals, Long and Integer at their ends, dates at midnight, month
// ends, leap days and in 1899/1900/2029/2030. V is a second table for
// joins, unions and subqueries, with a repeated key and a Null one.
const char* const kFile =
    "#table W\n"
    "Id:Long\tT:Text(20)\tU:Text(20)\tL:Long\tB:Byte\tI:Integer\tD:Double\tC:Currency\tM:Decimal(12,4)\tDt:DateTime\t"
    "Y:YesNo\n"
    "1\tabc\tABC\t2147483647\t255\t32767\t2.5\t1.2345\t0.5\t1899-12-30 00:00:00\tyes\n"
    "2\t\t\t-2147483648\t0\t-32768\t-2.5\t-0.5\t-1.5\t1900-01-01 00:00:00\tno\n"
    "3\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\tno\n"
    "4\tHello World\thello world\t0\t1\t-1\t0.5\t100.5\t2.5\t2000-02-29 23:59:59\tyes\n"
    "5\tb-c d\tx\t-7\t128\t3\t-0.5\t-12.3456\t-0.0001\t2029-12-31 12:00:00\tno\n"
    "6\ta_b\tA_B\t7\t2\t15\t1.5\t0.0005\t1234.5678\t2030-01-01 00:00:01\tyes\n"
    "7\tzeta\tZeta\t10\t10\t100\t3.5\t2.5\t10\t2024-01-31 00:00:00\tno\n"
    "8\t1899\t30\t1\t5\t-100\t-1.5\t-2.5\t-10.5\t1999-12-31 23:59:59\tyes\n"
    "9\t\xC3\x9C"
    "ber\t\xC3\xBC\x62\x65r\t-1\t7\t7\t12345.125\t99999.9999\t-0.5\t2020-02-28 06:00:00\tno\n"
    "10\tmid Night\tX\t12\t3\t2\t-3.5\t3.5\t3.5\t1900-02-28 23:59:59\tyes\n"
    "#table V\n"
    "K:Long\tS:Text(20)\tN:Double\n"
    "1\tABC\t2.5\n"
    "1\tzeta\t-1\n"
    "4\tHELLO WORLD\t\\N\n"
    "\\N\tx\t7\n"
    "11\t\\N\t0.5\n";

// Expression templates by the kind of their result; a hole {k} takes an
// expression of kind k. Kinds: n number, k small whole number, t text,
// d date, b Yes/No, p LIKE pattern, i DateAdd/DateDiff interval, w first
// day of the week, f Format picture.
struct Template {
  char kind;
  const char* text;
};
const Template kTemplates[] = {
    // Arithmetic with Nulls and mixed kinds.
    {'n', "{n} + {n}"},
    {'n', "{n} - {n}"},
    {'n', "{n} * {n}"},
    {'n', "{n} / {n}"},
    {'n', "{n} \\ {n}"},
    {'n', "{n} Mod {n}"},
    {'n', "{n} ^ {k}"},
    {'n', "-{n}"},
    {'n', "{b} + {n}"},
    {'n', "{d} - {d}"},
    // Dates.
    {'n', "Year({d})"},
    {'n', "Month({d})"},
    {'n', "Day({d})"},
    {'n', "Weekday({d})"},
    {'n', "Weekday({d}, {w})"},
    {'n', "DateDiff({i}, {d}, {d})"},
    {'n', "DatePart({i}, {d})"},
    {'d', "{d} + {n}"},
    {'d', "{d} - {n}"},
    {'d', "DateAdd({i}, {k}, {d})"},
    {'d', "DateSerial({n}, {n}, {n})"},
    {'d', "CDate({n})"},
    {'t', "Format({d}, {f})"},
    // Texts.
    {'n', "Len({t})"},
    {'n', "InStr({t}, {t})"},
    {'n', "InStr({k}, {t}, {t})"},
    {'t', "{t} & {t}"},
    {'t', "{t} + {t}"},
    {'t', "{t} & {n}"},
    {'t', "Left({t}, {k})"},
    {'t', "Right({t}, {k})"},
    {'t', "Mid({t}, {k})"},
    {'t', "Mid({t}, {k}, {k})"},
    {'t', "Trim({t})"},
    {'t', "UCase({t})"},
    {'t', "LCase({t})"},
    {'t', "Replace({t}, {t}, {t})"},
    {'t', "CStr({n})"},
    // Conversions and rounding.
    {'n', "CLng({n})"},
    {'n', "CInt({n})"},
    {'n', "CDbl({n})"},
    {'n', "CCur({n})"},
    {'n', "Round({n})"},
    {'n', "Round({n}, {k})"},
    {'n', "Int({n})"},
    {'n', "Fix({n})"},
    // Choices.
    {'n', "IIf({b}, {n}, {n})"},
    {'t', "IIf({b}, {t}, {t})"},
    {'d', "IIf({b}, {d}, {d})"},
    {'n', "Switch({b}, {n}, {b}, {n})"},
    {'t', "Choose({n}, 'a', {t}, 'c')"},
    {'n', "Nz({n}, 0)"},
    {'t', "Nz({t}, 'none')"},
    {'n', "Nz({n})"},
    {'d', "Nz({d}, #2001-01-01#)"},
    // Comparisons and logic.
    {'b', "{n} = {n}"},
    {'b', "{n} < {n}"},
    {'b', "{n} >= {n}"},
    {'b', "{n} <> {n}"},
    {'b', "{t} = {t}"},
    {'b', "{t} < {t}"},
    {'b', "{t} >= {t}"},
    {'b', "{d} = {d}"},
    {'b', "{d} < {d}"},
    {'b', "{t} LIKE {p}"},
    {'b', "{t} NOT LIKE {p}"},
    {'b', "{n} Is Null"},
    {'b', "{t} Is Not Null"},
    {'b', "{b} AND {b}"},
    {'b', "{b} OR {b}"},
    {'b', "NOT {b}"},
    {'b', "{b} = {b}"},
    {'b', "{n} BETWEEN {n} AND {n}"},
    {'b', "{t} IN ('abc', 'ZETA', '', {t})"},
    {'b', "{n} IN (1, 2.5, -7, {n})"},
    // Mixed kinds.
    {'b', "{b} = {n}"},
    {'b', "{d} > {n}"},
    {'b', "{t} BETWEEN {t} AND {t}"},
    {'b', "{d} BETWEEN {d} AND {d}"},
    {'b', "{d} BETWEEN {n} AND {n}"},
    {'b', "{d} IN ({n}, {d})"},
    {'b', "{n} < {d}"},
    {'b', "{t} = {n}"},
    {'b', "{t} < {k}"},
    {'n', "{b} * {n}"},
    {'n', "{b} - {b}"},
    {'n', "Abs({n})"},
    {'n', "Sgn({n})"},
    {'n', "Hour({d})"},
    {'n', "Minute({d})"},
    {'n', "Second({d})"},
    {'n', "DatePart({i}, {d}, {w})"},
    {'t', "IIf({b}, {n}, {t})"},
    {'n', "IIf({b}, {n}, {d})"},
    {'t', "{t} & {k}"},
    {'t', "Switch({b}, {t}, {b}, {n})"},
};

const std::map<char, std::vector<const char*>> kLeaves = {
    {'n', {"L", "B", "I", "D", "C", "M", "Id", "2", "-3", "0.5", "2.5", "-2.5", "1.5", "Null"}},
    {'k', {"0", "1", "2", "3", "5", "B", "Null", "-1"}},
    {'t', {"T", "U", "'abc'", "''", "'b'", "'World'", "Null"}},
    {'d', {"Dt", "#2000-02-29#", "#1899-12-30 12:00#", "#2030-01-01 00:00:01#", "#1900-03-01 23:59:59#", "Null"}},
    {'b', {"Y", "True", "False", "Id > 5", "Null"}},
    {'p',
     {"'a*'", "'*C'", "'?b?'", "'[a-h]*'", "'[!a]*'", "'*#*'", "'*'", "''", "'ABC'", "'*o*'", "'[*]*'", "'*_*'", "'%'",
      "'a%'", "'*[_]*'", "'[a-c]_[a-c]'", "'*[!a-z]*'"}},
    {'i', {"'yyyy'", "'q'", "'m'", "'y'", "'d'", "'w'", "'ww'", "'h'", "'n'", "'s'"}},
    {'w', {"1", "2", "3", "7"}},
    {'f',
     {"'yyyy-mm-dd'", "'hh:nn:ss'", "'dd/mm/yy'", "'yyyy-mm-dd hh:nn'", "'d/m/yyyy'", "'h:n:s'", "'mm'", "'yy'",
      "'dd.mm.yyyy hh:nn:ss'", "'yyyymmdd'", "'m/d/yy h:nn'", "'d'", "'hh'", "'nn'", "'q'", "'y'", "'ww'", "'w'",
      "'yyyy \"Q\"q'"}},
};

// Fills the holes of a template: each from the leaves, or, at depth 0 and
// with probability 1/4, from another template of that kind (nested).
std::string Fill(const std::string& text, std::mt19937& random, int depth) {
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '{') {
      out += text[at];
      continue;
    }
    const char kind = text[at + 1];
    at += 2;
    std::vector<const Template*> inner;
    for (const Template& t : kTemplates) {
      if (t.kind == kind) inner.push_back(&t);
    }
    if (depth == 0 && !inner.empty() && random() % 4 == 0) {
      out += "(" + Fill(inner[random() % inner.size()]->text, random, depth + 1) + ")";
    } else {
      const std::vector<const char*>& leaves = kLeaves.at(kind);
      out += leaves[random() % leaves.size()];
    }
  }
  return out;
}

// Statements beyond one expression per row: TOP with ties, grouping,
// DISTINCT, UNION, subqueries and joins.
std::vector<std::string> Statements() {
  std::vector<std::string> out;
  const char* const keys[] = {"T", "U", "L", "D", "C", "M", "Dt", "Y", "B"};
  for (const char* key : keys) {
    const std::string k = key;
    for (const char* top : {"1", "3", "4", "25 PERCENT", "50 PERCENT"}) {
      out.push_back(std::string("SELECT TOP ") + top + " Id FROM W ORDER BY " + k);
      out.push_back(std::string("SELECT TOP ") + top + " Id FROM W ORDER BY " + k + " DESC, Id");
    }
    out.push_back("SELECT " + k + ", Count(*), Count(T), Sum(D), Min(T), Max(Dt), Avg(C), Sum(M) FROM W GROUP BY " + k);
    out.push_back("SELECT " + k + ", Count(*) AS N FROM W GROUP BY " + k + " HAVING Count(*) > 1 OR Min(Id) > 5");
    out.push_back("SELECT DISTINCT " + k + " FROM W");
    out.push_back("SELECT " + k + " FROM W UNION SELECT " + k + " FROM W WHERE Id < 5");
    out.push_back("SELECT " + k + " FROM W UNION ALL SELECT " + k + " FROM W WHERE Id < 5");
    out.push_back("SELECT Id FROM W WHERE " + k + " = (SELECT Max(" + k + ") FROM W)");
    out.push_back("SELECT Id FROM W WHERE " + k + " IN (SELECT " + k + " FROM W WHERE Id > 6)");
  }
  for (const char* on : {"W.Id = V.K", "W.T = V.S", "W.U = V.S AND W.D < V.N"}) {
    for (const char* join : {"INNER", "LEFT", "RIGHT"}) {
      out.push_back(std::string("SELECT W.Id, V.K, V.S, V.N FROM W ") + join + " JOIN V ON " + on);
    }
  }
  out.push_back("SELECT S FROM V UNION SELECT T FROM W");
  out.push_back("SELECT K, Count(*), Sum(N) FROM V GROUP BY K");
  out.push_back("SELECT Id, (SELECT Count(*) FROM V WHERE V.K = W.Id) FROM W");
  out.push_back("SELECT Id, (SELECT Sum(N) FROM V WHERE V.S = W.T) FROM W");
  out.push_back("SELECT Id FROM W WHERE EXISTS (SELECT * FROM V WHERE V.K = W.Id AND V.N > 0)");
  out.push_back("SELECT Id FROM W WHERE D > ALL (SELECT N FROM V WHERE N Is Not Null)");
  out.push_back("SELECT Id FROM W WHERE D >= ANY (SELECT N FROM V)");
  out.push_back("SELECT Id, T FROM W WHERE T NOT IN (SELECT S FROM V WHERE S Is Not Null)");
  out.push_back("SELECT Count(*), Count(K), Sum(K), Min(S), Max(S), Avg(N) FROM V");
  out.push_back("SELECT DISTINCT Y, B > 5 FROM W");
  return out;
}

// Conditions, orders and aggregates over generated expressions.
std::vector<std::string> ExpressionStatements(std::mt19937& random) {
  std::vector<std::string> out;
  std::vector<const Template*> numbers, conditions, any;
  for (const Template& t : kTemplates) {
    if (t.kind == 'n') numbers.push_back(&t);
    if (t.kind == 'b') conditions.push_back(&t);
    any.push_back(&t);
  }
  for (int n = 0; n < 150; ++n) {
    out.push_back("SELECT Id FROM W WHERE " + Fill(conditions[random() % conditions.size()]->text, random, 0));
  }
  for (int n = 0; n < 100; ++n) {
    const std::string x = Fill(numbers[random() % numbers.size()]->text, random, 1);
    out.push_back("SELECT Sum(" + x + "), Avg(" + x + "), Min(" + x + "), Max(" + x + "), Count(" + x + ") FROM W");
    out.push_back("SELECT Y, Sum(" + x + "), Max(" + x + ") FROM W GROUP BY Y");
  }
  for (int n = 0; n < 60; ++n) {
    const std::string x = Fill(any[random() % any.size()]->text, random, 1);
    const std::string c = Fill(conditions[random() % conditions.size()]->text, random, 1);
    out.push_back("SELECT " + x + " AS G, Count(*) FROM W GROUP BY " + x);
    out.push_back("SELECT Y, Count(*) FROM W GROUP BY Y HAVING Sum(IIf(" + c + ", 1, 0)) > 1");
    out.push_back("SELECT DISTINCT " + x + " FROM W");
    out.push_back("SELECT TOP 30 PERCENT Id, " + x + " FROM W ORDER BY " + x);
    out.push_back("SELECT W.Id, V.K FROM W INNER JOIN V ON W.Id = V.K WHERE " + c);
    out.push_back("SELECT W.Id, V.N FROM W LEFT JOIN V ON W.Id = V.K AND V.N > 0 WHERE " + c);
    out.push_back("SELECT Id FROM W WHERE Id IN (SELECT K FROM V WHERE " + c + ")");
    out.push_back("SELECT Id, (SELECT Max(N) FROM V WHERE V.K <= W.Id) FROM W WHERE " + c);
    out.push_back("SELECT " + x + " FROM W WHERE Id < 4 UNION SELECT " + x + " FROM W WHERE " + c);
  }
  for (int n = 0; n < 100; ++n) {
    const std::string x = Fill(any[random() % any.size()]->text, random, 1);
    out.push_back("SELECT TOP 3 Id FROM W ORDER BY " + x + ", Id");
    out.push_back("SELECT TOP 2 Id, " + x + " FROM W ORDER BY " + x + " DESC");
  }
  return out;
}

// The documented differences the generator meets, with why.
const std::pair<const char*, const char*> kDocumented[] = {
    // C is 1.2345 in row 1 (0.5 - C lies between -1 and 0), D -0.5 in row 5,
    // Dt - 0.5 is -0.5 in row 1: Access's day numbers -0.5 and 0.5 are both
    // noon of 1899-12-30, one DATETIME, which computes as 0.5.
    {"SELECT Id, (#1899-12-30 12:00# - C) + 0.5 FROM W", "a day number between -1 and 0"},
    {"SELECT Id, (CDate(D)) - 2.5 FROM W WHERE Id = 5", "a day number between -1 and 0"},
    {"SELECT Id, (Dt - 0.5) IN (M, #2000-02-29#) FROM W", "a day number between -1 and 0"},
    // L is 2147483647 in row 1: a day number past 9999 the engine computes with.
    {"SELECT Id, #2000-02-29# < (#1899-12-30 12:00# + L) FROM W", "a date outside Access's range"},
    // Row 9 holds "Ã" "ber", its "Ã¼" between a and z in Access's order, not in REGEXP's.
    {"SELECT Id, T LIKE '*[!a-z]*' FROM W", "a range of a LIKE pattern"},
    {"SELECT Id, (U LIKE '*[!a-z]*') * -2.5 FROM W", "a range of a LIKE pattern"},
};

struct Case {
  std::string access;
  std::string mysql;
  Rows engine;
};

// Runs the statements in one client session that goes on after errors;
// returns each statement's output, or "ERROR ..." where it failed.
std::vector<std::string> RunOnServer(const std::string& database, const std::vector<Case>& cases, const TempDir& dir) {
  const std::string script = dir.File("cases.sql");
  std::FILE* file = std::fopen(script.c_str(), "w");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  // Two lines a case: the marker, the statement.
  for (size_t n = 0; n < cases.size(); ++n) {
    std::fprintf(file, "SELECT '@@%zu';\n%s;\n", n, cases[n].mysql.c_str());
  }
  std::fclose(file);
  const std::string command = "exec /usr/bin/mariadb --no-defaults --socket='" + Server().socket() +
                              "' --user=root --default-character-set=utf8mb4 --batch --skip-column-names --force "
                              "\"--init-command=SET SESSION sql_mode='STRICT_ALL_TABLES,ONLY_FULL_GROUP_BY'\" " +
                              database + " < '" + script + "'";
  const ProgramResult r = RunProgram("/bin/sh", {"-c", command});
  std::vector<std::string> out(cases.size());
  size_t current = 0;
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = std::min(r.out.find('\n', at), r.out.size());
    const std::string line = r.out.substr(at, end - at + 1);
    at = end + 1;
    if (line.rfind("@@", 0) == 0) {
      current = std::stoul(line.substr(2));
    } else if (current < out.size()) {
      out[current] += line;
    }
  }
  // "ERROR 1690 (22003) at line 12: ..." names the statement's line.
  for (size_t at = 0; (at = r.err.find(" at line ", at)) != std::string::npos;) {
    const size_t line = std::stoul(r.err.substr(at + 9));
    const size_t end = r.err.find('\n', at);
    const size_t start = r.err.rfind('\n', at) == std::string::npos ? 0 : r.err.rfind('\n', at) + 1;
    if (line >= 2 && (line - 2) / 2 < out.size()) {
      out[(line - 2) / 2] = "ERROR " + r.err.substr(start, end - start);
    }
    at = end == std::string::npos ? r.err.size() : end;
  }
  return out;
}

// Decimal values come from the engine as texts with up to 28 decimals,
// MySQL computes their quotients as doubles (a documented difference) and
// writes their scale ("0.5000"): a text cell that reads fully as a number on
// both sides is compared as numbers. Where texts equal but for case form one
// group (DISTINCT, GROUP BY, UNION) either spelling may stand for it: those
// statements compare with case folded.
std::string Folded(const std::string& row, bool caseless) {
  std::string out;
  size_t from = 0;
  while (from <= row.size()) {
    const size_t tab = std::min(row.find('\t', from), row.size());
    std::string cell = row.substr(from, tab - from);
    char* end = nullptr;
    const double v = std::strtod(cell.c_str(), &end);
    if (!cell.empty() && end == cell.c_str() + cell.size() && cell != "NULL") {
      char text[40];
      std::snprintf(text, sizeof text, "%.12g", v == 0 ? 0.0 : v);
      cell = text;
    } else if (caseless) {
      for (size_t k = 0; k < cell.size(); ++k) {
        const auto c = static_cast<unsigned char>(cell[k]);
        if (c >= 'A' && c <= 'Z') cell[k] = static_cast<char>(c + 32);
        // Latin-1 capitals of two bytes, C3 80 to C3 9E.
        if (c == 0xC3 && k + 1 < cell.size()) {
          const auto d = static_cast<unsigned char>(cell[k + 1]);
          if (d >= 0x80 && d <= 0x9E && d != 0x97) cell[k + 1] = static_cast<char>(d + 0x20);
        }
      }
    }
    out += (from ? "\t" : "") + cell;
    from = tab + 1;
  }
  return out;
}

std::vector<std::string> Folded(const std::vector<std::string>& rows, bool caseless) {
  std::vector<std::string> out;
  for (const std::string& row : rows) out.push_back(Folded(row, caseless));
  return Sorted(out);
}

// A date the engine gives outside Access's years 100 to 9999 stops Access
// with an error; the case says nothing.
bool OutOfDateRange(const Rows& rows) {
  for (const std::string& row : rows.rows) {
    size_t from = 0;
    for (const Cell cell : rows.cells) {
      const size_t tab = std::min(row.find('\t', from), row.size());
      if (cell == Cell::kDate && row.compare(from, 4, "NULL") != 0) {
        const int year = std::atoi(row.c_str() + from);
        if (row[from] == '-' || year < 100 || year > 9999) return true;
      }
      from = tab + 1;
    }
  }
  return false;
}

TEST(MysqlDifferential, GeneratedExpressionsAndStatementsGiveTheEnginesValues) {
  TempDir dir;
  const std::string path = dir.File("w.mdb");
  WriteMdb(kFile, path);
  const ProgramResult dumped = RunTablorn({"--type=DUMP", "--output=dump.sql", path}, "C", dir.Path());
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  CreateDatabase("diff");
  const ProgramResult load = Server().Load("diff", dir.File("dump.sql"), "STRICT_ALL_TABLES,ONLY_FULL_GROUP_BY");
  ASSERT_EQ(load.exitCode, 0) << load.err;

  // Every template with leaves only, then nested ones, from a fixed seed.
  std::mt19937 random(20261219);
  std::vector<std::string> statements;
  for (const Template& t : kTemplates) {
    for (int n = 0; n < 40; ++n) statements.push_back("SELECT Id, " + Fill(t.text, random, 1) + " FROM W");
  }
  for (const Template& t : kTemplates) {
    for (int n = 0; n < 32; ++n) statements.push_back("SELECT Id, " + Fill(t.text, random, 0) + " FROM W");
  }
  for (const std::string& s : Statements()) statements.push_back(s);
  for (const std::string& s : ExpressionStatements(random)) statements.push_back(s);

  RegionalSettings regional;
  regional.codePage = CodePage{TextMode::Utf8, "UTF-8"};
  const engine::EngineSettings settings{path, "", regional};
  std::vector<Case> cases;
  std::map<std::string, int> refusals;
  size_t engineErrors = 0;
  std::map<std::string, bool> seen;
  for (const std::string& sql : statements) {
    if (seen[sql]) continue;
    seen[sql] = true;
    engine::MysqlStatement translated;
    try {
      translated = engine::TranslateToMysql(settings, sql);
    } catch (const std::exception&) {
      ++engineErrors;
      continue;
    }
    if (!translated.reason.empty()) {
      ++refusals[translated.reason.substr(0, 60)];
      continue;
    }
    // A statement stopped by an error in the engine (Overflow, Division by
    // zero, Invalid use of Null) runs row by row; the rows that stop are
    // left out, MySQL giving a value there is a documented difference.
    try {
      cases.push_back({sql, translated.sql, EngineRows(path, sql)});
    } catch (const std::exception&) {
      if (sql.size() < 7 || sql.compare(sql.size() - 7, 7, " FROM W") != 0) {
        ++engineErrors;
        continue;
      }
      for (int id = 1; id <= 10; ++id) {
        const std::string one = sql + " WHERE Id = " + std::to_string(id);
        try {
          Rows rows = EngineRows(path, one);
          cases.push_back({one, engine::TranslateToMysql(settings, one).sql, rows});
        } catch (const std::exception&) {
          ++engineErrors;
        }
      }
    }
  }
  const std::vector<std::string> outputs = RunOnServer("diff", cases, dir);
  ASSERT_EQ(outputs.size(), cases.size());
  size_t mismatches = 0;
  size_t outOfRange = 0;
  size_t documented = 0;
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    const std::string& out = outputs[n];
    if (out.rfind("ERROR ", 0) == 0) {
      ADD_FAILURE() << c.access << "\n  mysql: " << c.mysql << "\n  " << out;
      ++mismatches;
      continue;
    }
    if (std::any_of(std::begin(kDocumented), std::end(kDocumented),
                    [&](const auto& d) { return c.access == d.first; })) {
      ++documented;
      continue;
    }
    if (OutOfDateRange(c.engine)) {
      ++outOfRange;
      continue;
    }
    const bool caseless = c.access.find("UNION") != std::string::npos ||
                          c.access.find("DISTINCT") != std::string::npos ||
                          c.access.find("GROUP BY") != std::string::npos ||
                          c.access.find("Min(") != std::string::npos || c.access.find("Max(") != std::string::npos;
    const std::vector<std::string> server = Folded(NormalRows(out, c.engine.cells), caseless);
    const std::vector<std::string> engine = Folded(c.engine.rows, caseless);
    if (server != engine) {
      std::string detail;
      for (size_t k = 0; k < std::max(server.size(), engine.size()); ++k) {
        const std::string e = k < engine.size() ? engine[k] : "-";
        const std::string s = k < server.size() ? server[k] : "-";
        if (e != s) detail += "\n    engine [" + e + "] mysql [" + s + "]";
      }
      ADD_FAILURE() << c.access << "\n  mysql: " << c.mysql << detail;
      ++mismatches;
    }
  }
  // Each documented difference is met: the list stays the generator's.
  EXPECT_EQ(documented, std::size(kDocumented));
  size_t refused = 0;
  for (const auto& [reason, count] : refusals) refused += static_cast<size_t>(count);
  std::printf(
      "%zu statements generated: %zu compared, %zu mismatches, %zu documented differences, %zu refused, %zu stopped "
      "by the engine, %zu with dates outside Access's range\n",
      seen.size(), cases.size() - outOfRange - documented, mismatches, documented, refused, engineErrors, outOfRange);
  for (const auto& [reason, count] : refusals) std::printf("  refused %4d: %s\n", count, reason.c_str());
}

}  // namespace
}  // namespace tablorn::test
