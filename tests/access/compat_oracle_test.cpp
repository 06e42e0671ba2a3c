// Every table of the Access files made by Access reads value by value as
// the independent reader mdb-reader reads it. Where mdb-reader cannot read
// a column (calculated values, multi-value and version-history columns),
// the expected values follow from the file's other columns.
#include <gtest/gtest.h>

#include "access/row_cursor.h"
#include "oracle.h"
#include "support/run_program.h"
#include "support/test_data.h"

namespace tablorn::test {
namespace {

class CompatOracle : public ::testing::TestWithParam<std::string> {};

TEST_P(CompatOracle, EveryTableReadsLikeMdbReader) {
  TempDir dir;
  const std::string path = CopyCompatFile(GetParam(), dir.Path());
  ExpectSameTables(ReadWithAccessReader(path), ReadWithMdbReader(path), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AccessFiles, CompatOracle, ::testing::ValuesIn(CompatFiles()), CompatTestName);

TEST(ReaderOracle, CompatFilesPresent) {
  EXPECT_FALSE(CompatFiles().empty()) << "no Access files in " TABLORN_TEST_DATA_DIR "/compat";
}

// Every table, the system tables included, reads to its end without a
// damage error: no file Access made holds fewer rows than its definitions
// record. A few hold more (a count that lags behind, mdb-reader reads the
// same rows); they are listed here so that a change in what is counted shows.
TEST(ReaderOracle, CompatFilesHoldTheRowsTheirDefinitionsRecord) {
  TempDir dir;
  std::vector<std::string> lagging;
  for (const std::string& name : CompatFiles()) {
    const access::Database db(CopyCompatFile(name, dir.Path()));
    for (const std::string& table : db.TableNames(true)) {
      const access::TableDef t = db.Table(table);
      access::RowCursor rows(db, t);
      EXPECT_NO_THROW(while (rows.Next()){}) << name << " " << table;
      if (rows.RowNumber() != t.rowCountHint) {
        lagging.push_back(name + " " + table + " " + std::to_string(t.rowCountHint) + " " +
                          std::to_string(rows.RowNumber()));
      }
    }
  }
  EXPECT_EQ(lagging, (std::vector<std::string>{"calcFieldTestV2010.accdb Table1 3 4", "testV2000.mdb MSysACEs 61 64",
                                               "testV2003.mdb MSysACEs 78 81"}));
}

class CompatFile : public ::testing::Test {
 protected:
  TempDir dir_;
};

// mdb-reader returns the stored wrapper of a calculated column. Each
// expected value here follows from the column's expression over columns
// that mdb-reader reads: LastFirst = [LastName] & ", " & [FirstName],
// LastFirstLen = Len([LastFirst]), MonthlySalary = [Salary] / 12 (a
// Currency), AllNames = [LastFirst] & "=" & [LastFirst].
TEST_F(CompatFile, CalculatedColumnsHoldTheirStoredResults) {
  const auto rows = TableTexts(CopyCompatFile("calcFieldTestV2010.accdb", dir_.Path()), "Table1");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][3], "Wayne, Bruce");
  EXPECT_EQ(rows[0][5], "12");
  EXPECT_EQ(rows[0][7], "83333.3333");
  EXPECT_EQ(rows[1][7], "-0.0833");
  EXPECT_EQ(rows[0][9], "Wayne, Bruce=Wayne, Bruce");
  EXPECT_EQ(rows[3][3], "User, Test");
  EXPECT_EQ(rows[3][5], "10");
}

// DateNormalCalc repeats DateNormal; row 5 has no date, so the calculated
// value is NULL too.
TEST_F(CompatFile, CalculatedDateAndExtendedDates) {
  const auto rows = TableTexts(CopyCompatFile("extDateTestV2019.accdb", dir_.Path()), "Table1");
  ASSERT_EQ(rows.size(), 9u);
  for (const auto& row : rows) EXPECT_EQ(row[5], row[3]) << row[1];
  EXPECT_EQ(rows[4][5], "\\N");
  EXPECT_EQ(rows[5][2], "2021-06-14 22:45:12.3456789");
  EXPECT_EQ(rows[7][2], "0100-06-14 12:45:00.1234567");
}

// mdb-reader fails on multi-value and version-history columns. The values
// are those the file's makers put in (the table's own memo columns hold
// the latest version of each row's history).
TEST_F(CompatFile, ComplexColumnsInTheirTextForm) {
  const std::string path = CopyCompatFile("complexDataTestV2010.accdb", dir_.Path());
  const auto rows = TableTexts(path, "Table1");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][4], "value1; value4");
  EXPECT_EQ(rows[2][4], "value1; value2; value3; value4");
  EXPECT_EQ(rows[1][5], "test_data.txt; test_data2.txt");
  EXPECT_EQ(rows[2][1], "row3-memo; row3-memo-revised; row3-memo-again");
  EXPECT_EQ(rows[2][3], "row3-memo-again");
  access::Database db(path);
  const access::TableDef t = db.Table("Table1");
  EXPECT_EQ(t.columns[4].complexKind, access::ComplexKind::MultiValue);
  EXPECT_EQ(t.columns[5].complexKind, access::ComplexKind::Attachment);
  EXPECT_EQ(t.columns[1].complexKind, access::ComplexKind::VersionHistory);
}

TEST_F(CompatFile, ColumnDescriptions) {
  access::Database db(CopyCompatFile("extDateTestV2019.accdb", dir_.Path()));
  EXPECT_EQ(db.Format(), access::FileFormat::Ace17);
  const access::TableDef t = db.Table("table1");  // names ignore the case of A to Z
  EXPECT_EQ(t.columns[0].kind, access::ColumnKind::Long);
  EXPECT_TRUE(t.columns[0].autoNumber);
  EXPECT_EQ(t.columns[2].kind, access::ColumnKind::DateTimeExtended);
  EXPECT_EQ(t.columns[2].format, "General Date");
  EXPECT_TRUE(t.columns[5].calculated);
  access::Database jet3(CopyCompatFile("testV1997.mdb", dir_.Path()));
  EXPECT_EQ(jet3.Format(), access::FileFormat::Jet3);
  const access::TableDef t1 = jet3.Table("Table1");
  EXPECT_EQ(t1.columns[7].kind, access::ColumnKind::Currency);
  EXPECT_EQ(t1.columns[8].kind, access::ColumnKind::Boolean);
  EXPECT_FALSE(t1.columns[8].nullable);
}

}  // namespace
}  // namespace tablorn::test
