// The output type and the TAB, INSERT and APPEND writers in-process, on record sources held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "export/export_settings.h"
#include "export/output_type.h"
#include "export/writer_test_support.h"
#include "support/memory_source.h"
#include "ulib/error.h"

namespace tablorn::test {
namespace {

using Lines = std::vector<std::string>;
using Adjust = std::function<void(ExportSettings&)>;

Lines Tab(MemorySource& source, const Adjust& adjust) {
  ExportSettings settings = DefaultExportSettings();
  adjust(settings);
  CollectedLines out;
  source.Open("S");
  RunPlan(&source, settings, out);
  EXPECT_TRUE(source.Eof());
  return out.lines;
}

Lines Insert(MemorySource& source, const Adjust& adjust) {
  ExportSettings settings = DefaultExportSettings();
  settings.pSql = "S";
  settings.pTable = "t";
  settings.pType = "INSERT";
  adjust(settings);
  CollectedLines out;
  source.Open(settings.pSql);
  RunPlan(&source, settings, out);
  EXPECT_TRUE(source.Eof());
  return out.lines;
}

MemorySource Shop() {
  return MemorySource({{"Id", ftInteger},
                       {"Kunden Nr", ftString, 20},
                       {"Preis", ftFloat},
                       {"Aktiv", ftBoolean},
                       {"Seit", ftDateTime},
                       {"Notiz", ftMemo},
                       {"Wide", ftWideMemo}},
                      {{"7", std::nullopt, "1.5", "1", "2015-12-24 10:30:00", "a\tb\r\nc", "x"},
                       {"8", "\xC3\x84 x ", "-2.5E-7", "0", "2015-12-24", std::nullopt, std::nullopt}});
}

MemorySource People() {
  return MemorySource({{"Id", ftInteger}, {"Name", ftString, 20}, {"Ort", ftString, 20}, {"Plz", ftString, 5}},
                      {{"1", "Anna", "Bern", std::nullopt},
                       {"2", std::nullopt, "Chur", "7000"},
                       {"3", " ", std::nullopt, std::nullopt}});
}

TEST(TabWriterInProcess, HeaderAndRawTextsByKind) {
  MemorySource shop = Shop();
  // The wide memo is never written; values are their texts, unchanged.
  EXPECT_EQ(Tab(shop, [](ExportSettings&) {}),
            (Lines{"Id\tKundenNr\tPreis\tAktiv\tSeit\tNotiz\t", "7\t\t1.5\tTrue\t12/24/15 10:30:00\ta\tb\r\nc\t",
                   "8\t\xC3\x84 x \t-2.5E-7\tFalse\t12/24/15\t\t"}));
  MemorySource again = Shop();
  EXPECT_EQ(Tab(again, [](ExportSettings& s) { s.pFields = "Wide,Id"; }), (Lines{"Id\t", "7\t", "8\t"}));
}

TEST(TabWriterInProcess, FieldListsProjectIdAndRejectedRows) {
  const struct {
    Adjust adjust;
    Lines lines;
    // clang-format off
  } cases[] = {
      {[](ExportSettings& s) { s.pType = "TAB"; s.pFields = "1,3-4"; },
       {"1\tBern\t\t", "2\tChur\t7000\t", "3\t\t\t"}},
      {[](ExportSettings& s) { s.pType = "TAB"; s.pFields = "ort, ID"; }, {"1\tBern\t", "2\tChur\t", "3\t\t"}},
      // A rejected row leaves an empty line, without the project id.
      {[](ExportSettings& s) { s.pProjId = "123"; s.pLength0 = "name"; },
       {"PROJID\tId\tName\tOrt\tPlz\t", "123\t1\tAnna\tBern\t\t", "", "123\t3\t \t\t\t"}},
      // The row filter reads columns that are not written.
      {[](ExportSettings& s) { s.pType = "TAB"; s.pFields = "Ort"; s.pLength0 = "4"; }, {"", "Chur\t", ""}},
      {[](ExportSettings& s) { s.pType = "TAB"; s.pLength0 = "*"; }, {"", "", ""}},
      {[](ExportSettings& s) { s.pFields = "-"; }, {"", "", "", ""}},
      {[](ExportSettings& s) { s.pFields = "-"; s.pProjId = "9"; }, {"PROJID\t", "9\t", "9\t", "9\t"}},
      // The type words are read in any case.
      {[](ExportSettings& s) { s.pType = "tab/head"; },
       {"Id\tName\tOrt\tPlz\t", "1\tAnna\tBern\t\t", "2\t\tChur\t7000\t", "3\t \t\t\t"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    MemorySource people = People();
    const Lines lines = Tab(people, c.adjust);
    EXPECT_EQ(lines, c.lines) << (c.lines.empty() ? "" : c.lines[0]);
  }
}

TEST(TabWriterInProcess, EmptyResultSetGivesTheHeaderAlone) {
  MemorySource empty({{"A", ftInteger}, {"B", ftString, 3}}, {});
  EXPECT_EQ(Tab(empty, [](ExportSettings&) {}), (Lines{"A\tB\t"}));
  EXPECT_EQ(Tab(empty, [](ExportSettings& s) { s.pType = "TAB"; }), Lines{});
}

TEST(InsertWriterInProcess, StatementsTuplesAndClauses) {
  MemorySource abc({{"A", ftInteger}, {"B", ftString, 5}, {"C", ftString, 5}},
                   {{"1", "x", "y"}, {"2", std::nullopt, ""}});
  const std::string tuples = " (1,\"x\",\"y\"),\r\n (2,NULL,\"\")";
  const struct {
    Adjust adjust;
    std::string statement;
    // clang-format off
  } cases[] = {
      {[](ExportSettings& s) { s.pType = "INSERT"; }, "INSERT into t (A,B,C) VALUES \r\n" + tuples + ";"},
      {[](ExportSettings& s) { s.pType = "INSERT IGNORE"; }, "INSERT ignore into t (A,B,C) VALUES \r\n" + tuples + ";"},
      {[](ExportSettings& s) { s.pType = "INSERT DUPLICATE"; s.pKeys = "a"; },
       "INSERT into t (A,B,C) VALUES \r\n" + tuples + "\r\n ON DUPLICATE KEY UPDATE B=values(B),C=values(C);"},
      {[](ExportSettings& s) { s.pType = "INSERT IGNORE DUPL"; s.pKeys = "1,2"; },
       "INSERT ignore into t (A,B,C) VALUES \r\n" + tuples + "\r\n ON DUPLICATE KEY UPDATE C=values(C);"},
      {[](ExportSettings& s) { s.pType = "insert ignore dupl"; s.pKeys = "1,2"; },
       "INSERT ignore into t (A,B,C) VALUES \r\n" + tuples + "\r\n ON DUPLICATE KEY UPDATE C=values(C);"},
      // Every column a key: existing rows stay as they are.
      {[](ExportSettings& s) { s.pType = "INSERTDUPL"; s.pKeys = "*"; },
       "INSERT into t (A,B,C) VALUES \r\n" + tuples + "\r\n ON DUPLICATE KEY UPDATE A=A;"},
      {[](ExportSettings& s) { s.pType = "INSERT DUPLICATE"; s.pKeys = "*"; s.pProjId = "7"; s.pFields = "B"; },
       "INSERT into t (projid,B) VALUES \r\n (7,\"x\"),\r\n (7,NULL)\r\n ON DUPLICATE KEY UPDATE B=B;"},
      {[](ExportSettings& s) { s.pType = "INSERT"; s.pProjId = "7"; s.pFields = "2-3"; s.pNull = "B"; },
       "INSERT into t (projid,B,C) VALUES \r\n (7,\"x\",\"y\"),\r\n (7,NULL,\"\");"},
      {[](ExportSettings& s) { s.pType = "INSERT"; s.pTable = "shop.order"; s.pFields = "3"; },
       "INSERT into shop.`order` (C) VALUES \r\n (\"y\"),\r\n (\"\");"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(Insert(abc, c.adjust), (Lines{"# --2  # S", c.statement})) << c.statement;
  }
}

TEST(InsertWriterInProcess, ColumnNamesStayUsableIdentifiers) {
  // Имя, Фамилия; reserved words; names that are one identifier; projid.
  MemorySource names({{"\xD0\x98\xD0\xBC\xD1\x8F", ftString, 9},
                      {"\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F", ftString, 9},
                      {"Order", ftInteger},
                      {"Kunden Nr", ftString, 5},
                      {"Kunden-Nr", ftString, 5},
                      {"ProjId", ftInteger}},
                     {{"a", "b", "1", "c", "d", "2"}});
  const Lines lines = Insert(names, [](ExportSettings& s) {
    s.pType = "INSERT DUPLICATE";
    s.pKeys = "Order";
    s.pProjId = "9";
  });
  EXPECT_EQ(lines,
            (Lines{"# --1  # S",
                   "INSERT into t (projid,`\xD0\x98\xD0\xBC\xD1\x8F`,"
                   "`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`,`Order`,KundenNr,KundenNr_1,Projid_1) "
                   "VALUES \r\n (9,\"a\",\"b\",1,\"c\",\"d\",2)\r\n ON DUPLICATE KEY UPDATE "
                   "`\xD0\x98\xD0\xBC\xD1\x8F`=values(`\xD0\x98\xD0\xBC\xD1\x8F`),"
                   "`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`="
                   "values(`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`),"
                   "KundenNr=values(KundenNr),KundenNr_1=values(KundenNr_1),Projid_1=values(Projid_1);"}));
}

TEST(InsertWriterInProcess, NoColumnToWriteIsAnError) {
  // clang-format off
  const Adjust adjusts[] = {
      [](ExportSettings& s) { s.pFields = "-"; },
      [](ExportSettings& s) { s.pFields = "Nmae"; s.pProjId = "7"; },
      // A column of a kind that is never written.
      [](ExportSettings& s) { s.pFields = "W"; },
  };
  // clang-format on
  for (const Adjust& adjust : adjusts) {
    MemorySource rows({{"A", ftInteger}, {"W", ftWideMemo}}, {{"1", "x"}});
    std::string fields;
    try {
      Insert(rows, [&](ExportSettings& s) {
        s.pTable = "k";
        adjust(s);
        fields = s.pFields;
      });
      ADD_FAILURE() << "no error for fields " << fields;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "No column to write into table k: the field list \"" + fields +
                                           "\" selects no column of the result that can be exported");
    }
  }
}

// The comment line before each statement and the number of its tuples.
std::vector<std::pair<std::string, int>> Batches(const Lines& lines) {
  std::vector<std::pair<std::string, int>> batches;
  for (size_t i = 1; i < lines.size(); i += 2) {
    const std::string& statement = lines[i];
    int tuples = 0;
    for (size_t pos = 0; (pos = statement.find("\r\n (", pos)) != std::string::npos; ++pos) ++tuples;
    batches.emplace_back(lines[i - 1], tuples);
  }
  return batches;
}

// Rows 1 to count; V is NULL in the rejected ones.
MemorySource Numbers(int count, const std::vector<int>& rejected = {}) {
  std::vector<MemoryRow> rows;
  for (int n = 1; n <= count; ++n) {
    const bool reject = std::find(rejected.begin(), rejected.end(), n) != rejected.end();
    rows.push_back({std::to_string(n), reject ? MemoryValue() : MemoryValue("v")});
  }
  return MemorySource({{"N", ftInteger}, {"V", ftString, 1}}, std::move(rows));
}

TEST(InsertWriterInProcess, BatchBoundariesCountEveryRowRead) {
  using Batch = std::pair<std::string, int>;
  const struct {
    int rows;
    int32_t mod;
    std::vector<int> rejected;  // rows the length0 filter rejects
    std::vector<Batch> batches;
  } cases[] = {
      {2500, 1000, {}, {{"# S -- 1000", 999}, {"# S -- 2000", 1000}, {"# --2500  # S", 501}}},
      {2500, -1000, {}, {{"# S -- 1000", 999}, {"# S -- 2000", 1000}, {"# --2500  # S", 501}}},
      {3, 1, {}, {{"# S -- 2", 1}, {"# S -- 3", 1}, {"# --3  # S", 1}}},
      // Rejected rows make batches smaller but do not move the boundaries.
      {6, 3, {1, 2, 6}, {{"# S -- 6", 3}}},
      {6, 2, {1, 2, 6}, {{"# S -- 4", 1}, {"# S -- 6", 2}}},
      {4, 2, {3, 4}, {{"# S -- 2", 1}, {"# S -- 4", 1}}},
      {0, 1000, {}, {}},
  };
  for (const auto& c : cases) {
    MemorySource source = Numbers(c.rows, c.rejected);
    const Lines lines = Insert(source, [&c](ExportSettings& s) {
      s.pType = "INSERT";
      s.pMod = c.mod;
      s.pLength0 = "V";
    });
    EXPECT_EQ(Batches(lines), c.batches) << c.rows << " rows, mod " << c.mod;
  }
}

TEST(InsertWriterInProcess, ModZeroFailsOnceARowIsReadAfterReadingTheRest) {
  MemorySource rows = Numbers(3);
  ExportSettings settings = DefaultExportSettings();
  settings.pType = "INSERT";
  settings.pMod = 0;
  CollectedLines out;
  rows.Open("S");
  try {
    RunPlan(&rows, settings, out);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Division by zero");
  }
  EXPECT_TRUE(rows.Eof());
  EXPECT_EQ(rows.RowsRead(), 3u);
  EXPECT_TRUE(out.lines.empty());

  MemorySource none = Numbers(0);
  none.Open("S");
  RunPlan(&none, settings, out);
  EXPECT_TRUE(out.lines.empty());
}

TEST(InsertWriterInProcess, FollowsTheTabWriterWithNoRowsLeft) {
  MemorySource rows = Numbers(2);
  ExportSettings settings = DefaultExportSettings();
  settings.pType = "INSERT TAB";
  CollectedLines out;
  rows.Open("S");
  RunPlan(&rows, settings, out);
  EXPECT_EQ(out.lines, (Lines{"1\tv\t", "2\tv\t"}));
}

TEST(AppendWriterInProcess, WritesTheStatementAloneWithoutASource) {
  ExportSettings settings = DefaultExportSettings();
  settings.pType = "tab insert append";
  settings.pSql = "DELETE FROM t;";
  CollectedLines out;
  RunPlan(nullptr, settings, out);
  EXPECT_EQ(out.lines, (Lines{"#", "DELETE FROM t;"}));
}

}  // namespace
}  // namespace tablorn::test
