// Files written by tools/mkmdb with the values the Access driver loses:
// read value by value as mdb-reader reads them, and back to the text they
// were written from.
#include <gtest/gtest.h>

#include "access/row_cursor.h"
#include "fixture_db.h"
#include "oracle.h"
#include "support/run_program.h"

namespace tablorn::test {
namespace {

class MkmdbOracle : public ::testing::Test {
 protected:
  // Writes the table, compares it with mdb-reader and returns its texts.
  std::vector<std::vector<std::string>> Check(const std::string& description, const std::string& table) {
    const std::string path = dir_.File("t.mdb");
    WriteMdb(description, path);
    ExpectSameTables(ReadWithAccessReader(path), ReadWithMdbReader(path), "mkmdb file");
    return TableTexts(path, table);
  }
  TempDir dir_;
};

TEST_F(MkmdbOracle, TextsEmptyNullAndOutsideTheBmp) {
  const auto rows = Check(
      "#table T\nId:Long\tName:Text(20)\tNote:Memo\n"
      "1\t\\e\t\\e\n"
      "2\t\\N\t\\N\n"
      "3\ta😀b 𝄞\tMüller\\tTab\\nZeile\n"
      "4\tŁódź\t\\e\n",
      "T");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][1], "");
  EXPECT_EQ(rows[0][2], "");
  EXPECT_EQ(rows[1][1], "\\N");
  EXPECT_EQ(rows[1][2], "\\N");
  EXPECT_EQ(rows[2][1], "a😀b 𝄞");
  EXPECT_EQ(rows[2][2], "Müller\tTab\nZeile");
  EXPECT_EQ(rows[3][1], "Łódź");
}

TEST_F(MkmdbOracle, LongMemoAndOleValues) {
  std::string memo;
  for (int i = 0; memo.size() < 150000; ++i) memo += "Zeile " + std::to_string(i) + " äöü 😀 ";
  std::string ole;
  for (int i = 0; i < 120000; ++i) ole += "0123456789ABCDEF"[i % 16];
  const auto rows = Check("#table T\nId:Long\tNote:Memo\tData:OLE\n1\t" + memo + "\t" + ole + "\n2\t" +
                              memo.substr(0, 3000) + "\t" + ole.substr(0, 2000) + "\n",
                          "T");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], memo);  // a chain of long-value pages
  EXPECT_EQ(rows[0][2], ole);
  EXPECT_EQ(rows[1][1], memo.substr(0, 3000));  // one long-value row
  EXPECT_EQ(rows[1][2], ole.substr(0, 2000));
}

TEST_F(MkmdbOracle, DatesOverAccessRangeKeepTheirTime) {
  const char* const dates[] = {"0100-01-01 00:00:00", "1800-02-03 04:05:06", "1881-12-24 18:30:00",
                               "1899-12-29 06:00:00", "1899-12-30 00:00:00", "1899-12-30 23:59:59",
                               "1900-01-01 12:00:00", "2006-03-22 16:08:59", "4637-06-01 01:02:03",
                               "9999-01-01 00:00:00", "9999-12-31 23:59:59"};
  std::string description = "#table T\nId:Long\tWhen:DateTime\n";
  int id = 0;
  for (const char* d : dates) description += std::to_string(++id) + "\t" + d + "\n";
  const auto rows = Check(description, "T");
  ASSERT_EQ(rows.size(), std::size(dates));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][1], dates[i]);
  // mdb-reader is wrong before 1899-12-30: Access stores 1899-12-29 06:00
  // as -1.25 (the day counts back, the time of day forward), mdb-reader
  // reads the number as a straight line and gives 1899-12-28 18:00
  // (-2209269600000 ms instead of -2209226400000). The compare above uses
  // the stored number; the text is checked against the written one.
  const std::vector<OracleTable> theirs = ReadWithMdbReader(dir_.File("t.mdb"));
  EXPECT_EQ(theirs[0].rows[3][1], "ms:-2209269600000");
}

// A deleted row stays on its page with the deleted flag. mdb-reader takes
// the flag 0x4000 for "deleted" (it marks a row that moved) and returns
// deleted rows; the built-in reader skips them.
TEST_F(MkmdbOracle, DeletedRowsAreSkipped) {
  const std::string path = dir_.File("t.mdb");
  WriteMdb("#table T\nId:Long\tName:Text(20)\n1\tone\n2\ttwo\n3\tthree\n", path);
  const std::uint32_t owner = access::Database(path).Table("T").definitionPage;
  std::string bytes = ReadFile(path);
  bool deleted = false;
  for (std::size_t page = 1; page * 4096 < bytes.size() && !deleted; ++page) {
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data() + page * 4096);
    if (p[0] != 0x01 || (p[4] | p[5] << 8 | p[6] << 16 | p[7] << 24) != static_cast<int>(owner)) continue;
    p[14 + 2 * 1 + 1] |= 0x80;  // row 1 ("two") deleted
    deleted = true;
  }
  ASSERT_TRUE(deleted);
  bytes[owner * 4096 + 16] = 2;  // as Access deletes: the definition's row count goes down too
  WriteFile(path, bytes);
  const auto rows = TableTexts(path, "T");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "one");
  EXPECT_EQ(rows[1][1], "three");
  EXPECT_EQ(ReadWithMdbReader(path)[0].rows.size(), 3u);
}

TEST_F(MkmdbOracle, NumbersExact) {
  const auto rows = Check(
      "#table "
      "T\nB:Byte\tI:Integer\tL:Long\tBig:BigInt\tC:Currency\tD:Decimal(28,6)\tS:Single\tF:Double\tG:GUID\tY:YesNo\n"
      "255\t-32768\t-2147483648\t-9223372036854775808\t-922337203685477.5808\t-1234567890123456789012.123456\t0.1\t"
      "0.1\t{12345678-9ABC-DEF0-1234-56789ABCDEF0}\tyes\n"
      "0\t32767\t2147483647\t9223372036854775807\t922337203685477.5807\t0.000001\t3.4e38\t-1e-300\t\\N\tno\n",
      "T");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"255", "-32768", "-2147483648", "-9223372036854775808",
                                               "-922337203685477.5808", "-1234567890123456789012.123456", "0.1", "0.1",
                                               "{12345678-9ABC-DEF0-1234-56789ABCDEF0}", "1"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "32767", "2147483647", "9223372036854775807",
                                               "922337203685477.5807", "0.000001", "3.4e+38", "-1e-300", "\\N", "0"}));
  EXPECT_EQ(access::Database(dir_.File("t.mdb")).Format(), access::FileFormat::Ace16);
}

// Over 512 data pages: the usage map lists bitmap pages instead of
// holding the bitmap itself.
TEST_F(MkmdbOracle, ManyRowsOverManyPages) {
  std::string description = "#table T\nId:Long\tName:Text(50)\tNote:Memo\n";
  for (int i = 0; i < 30000; ++i) {
    description += std::to_string(i) + "\tName " + std::to_string(i) + " with some padding text\t" +
                   (i % 7 ? "note" : "\\N") + "\n";
  }
  const auto rows = Check(description, "T");
  ASSERT_EQ(rows.size(), 30000u);
  EXPECT_EQ(rows[29999][1], "Name 29999 with some padding text");
  EXPECT_EQ(rows[29999][2], "note");
  EXPECT_EQ(rows[29995][2], "\\N");
}

}  // namespace
}  // namespace tablorn::test
