// The description format and the writer's checks, without any reader: the
// same content through the description and through the API gives the same
// bytes, and every fault names its line and leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mkmdb/database_writer.h"
#include "mkmdb/description.h"
#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

namespace fs = std::filesystem;

// Checks the description format from two sides: the text form must produce the same file as direct
// calls to the writer, and faulty input must name its place and leave no file. Each test works in
// a directory that SetUp creates and TearDown removes. The process id and the test name in its
// path keep tests that run at the same time apart.
class MkmdbDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mkmdb-desc-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
};

// Covers the two layers of escaping. EscapeField works on one value, FormatRow joins the escaped
// fields with tabs and treats a row that would be blank specially.
TEST_F(MkmdbDescription, EscapeFieldWritesEveryReservedCharacter) {
  EXPECT_EQ(EscapeField(std::nullopt), "\\N");
  EXPECT_EQ(EscapeField(""), "");
  EXPECT_EQ(EscapeField("a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
  // The text \N gets its backslash doubled, which tells it apart from the bare \N that stands for
  // NULL.
  EXPECT_EQ(EscapeField("\\N"), "\\\\N");
  // Only the leading # is escaped, since a line that starts with # would be read as a directive or
  // a comment.
  EXPECT_EQ(EscapeField("#x#"), "\\#x#");
  const FieldText empty_only[] = {std::string_view()};
  // A single empty field would give an empty line, and blank lines between rows are skipped, so it
  // is written as \e.
  EXPECT_EQ(FormatRow(empty_only), "\\e");
  const FieldText two[] = {"1", std::nullopt};
  EXPECT_EQ(FormatRow(two), "1\t\\N");
}

// Writes the same two tables once through DatabaseWriter and once through WriteDescription and
// compares the files byte for byte. The rows mix NULL, empty text, every escaped character and
// several spellings of yes and no.
TEST_F(MkmdbDescription, DescriptionAndApiWriteTheSameBytes) {
  const std::vector<std::vector<FieldText>> rows = {
      {"1", "tab\there", "line\nbreak\r", "back\\slash", "2024-01-31 10:00:00", "1"},
      {"2", "#hash", std::nullopt, "", std::nullopt, "no"},
      {"3", "\\N as text", "Ünïcödé 日本", std::nullopt, "1999-12-31", "yes"},
  };
  const std::vector<std::string> specs = {"Id:Long", "A:Text(20)", "B:Memo", "C:Text(10)", "D:DateTime", "E:YesNo"};

  const std::string api = File("api.mdb");
  {
    // The block ends the writer's life before the file is read.
    DatabaseWriter w(api);
    std::vector<Column> columns;
    for (const auto& s : specs) columns.push_back(ParseColumnSpec(s));
    w.BeginTable("Tabelle eins", columns);
    for (const auto& r : rows) w.AddRow(r);
    w.BeginTable("Einspaltig", {ParseColumnSpec("Only:Text(5)")});
    const FieldText empty[] = {std::string_view()};
    w.AddRow(empty);
    w.Finish();
  }

  // The text is deliberately untidy: a comment line, CR LF endings beside plain LF, an upper-case
  // directive and blank lines. None of it may change the result.
  std::string text = "# generated\r\n#TABLE Tabelle eins\r\n\r\n";
  for (std::size_t i = 0; i < specs.size(); ++i) text += (i ? "\t" : "") + specs[i];
  text += "\n";
  for (const auto& r : rows) text += FormatRow(r) + "\n\n";
  text += "#table Einspaltig\nOnly:Text(5)\n\\e\n";
  const std::string desc = File("desc.mdb");
  std::istringstream in(text);
  const WriteSummary summary = WriteDescription(in, desc);
  EXPECT_EQ(summary.tables, 2u);
  // Three rows in the first table and one in the second.
  EXPECT_EQ(summary.rows, 4u);

  const std::string a = Read(api);
  ASSERT_GT(a.size(), 0u);
  // The file consists of whole pages of 4096 bytes.
  EXPECT_EQ(a.size() % 4096, 0u);
  // Compared as a bool, so that a difference does not print both binary files.
  EXPECT_TRUE(a == Read(desc)) << "the two files differ";
  EXPECT_FALSE(fs::exists(api + ".part"));
}

TEST_F(MkmdbDescription, FaultsNameTheLineAndLeaveNoFile) {
  const std::string long_text(255, 'x');
  // One header and one row of 17 columns with 255 characters each. At two bytes a character that
  // is 17 * 510 = 8670 bytes, more than a page holds, although every single value fits its column.
  const std::string nine_long = [&] {
    std::string header, row;
    for (int i = 0; i < 17; ++i) {
      header += (i ? "\t" : "") + std::string("C") + std::to_string(i) + ":Text(255)";
      row += (i ? "\t" : "") + long_text;
    }
    return header + "\n" + row + "\n";
  }();
  const std::pair<std::string, std::string> cases[] = {
      {"1\n", "line 1: a row before the first \"#table\" line"},
      {"#table T\nA:Long\n1\t2\n", "line 3: table \"T\", row 1: 2 values for 1 columns"},
      {"#table T\nA:Long\nx\n", "line 3: table \"T\", row 1: column \"A\" (Long): not a Long Integer: \"x\""},
      {"#table T\nA:Byte\n1\n256\n", "line 4: table \"T\", row 2: column \"A\" (Byte)"},
      {"#table T\nA:Text(3)\nabcd\n", "text longer than 3 characters"},
      {"#table T\nA:YesNo\n\\N\n", "a Yes/No value cannot be NULL"},
      {"#table T\nA:Text(5)\na\\qb\n", "line 3: unknown escape \\q"},
      {"#table T\nA:Text(5)\nab\\\n", "a backslash at the end of a field"},
      {"#table T\nA:Text(5)\nx\\N\n", "\\N must be the whole field"},
      {"#table T\nA:Foo\n", "line 2: unknown column type \"Foo\""},
      {"#table T\nA:Long\ta:Text(5)\n", "two columns named \"a\""},
      {"#table T\nA:Long\n#table t\nB:Long\n", "two tables named \"t\""},
      {"#table MSysObjects\nA:Long\n", "reserved"},
      {"#table T\nA:Long\n#query t\n", "two tables named \"t\""},
      {"#query Q\n1\t1\t\\N\n", "line 2: a query row needs 5 fields"},
      {"#query Q\n#table q\nA:Long\n", "a query and another object named \"q\""},
      {"#table T\n", "table \"T\" has no column header"},
      {"#table T\nA:Text(5)\n\xC3(\n", "invalid UTF-8"},
      {"#table T\n" + nine_long, "row too long"},
      {"#table T\nA:Text(5)\n\xEF\xBB\xBFx\n", "U+FEFF"},
      {"#table T\nA:OLE\nabc\n", "even number of hex digits"},
      // Keys, properties and relationships.
      {"#index\tprimary\tPK\tA\n", "belong after a table's column header"},
      {"#table T\nA:Long\n#index\tfirst\tPK\tA\n", "line 3: #index kind \"first\" is none of"},
      {"#table T\nA:Long\n#index\tindex\tX\tB\n", "table \"T\" has no column \"B\""},
      {"#table T\nA:Long\n#index\tindex\tX\n", "at least one column"},
      {"#table T\nA:Long\tB:Long\n#index\tprimary\tP\tA\n#index\tprimary\tQ\tB\n", "a primary key already"},
      {"#table T\nA:Long\n#index\tindex\tX\tA\n#index\tunique\tx\tA\n", "two indexes of that name"},
      {"#table T\nA:OLE\n#index\tindex\tX\tA\n", "cannot be indexed"},
      {"#table T\nA:Text(5)\n#column\tA\tautonumber\n", "must be Long to be an AutoNumber"},
      {"#table T\nA:Long\n#column\tA\tunique\n", "#column property \"unique\" is none of"},
      {"#table T\nA:Long\n#relationship\tR\tT\tA\tU\tA\n", "no table \"U\" before it"},
      {"#table T\nA:Long\n#relationship\tR\tT\tA,A\tT\tA\n", "as many on both"},
      {"#table T\nA:Long\n#table U\nA:Long\n#relationship\tR\tT\tA\tU\tA\n",
       "table \"U\" has no primary key or unique index of exactly its columns"},
      {"#table T\nA:Long\n#relationship\tR\tT\tA\tT\tA\tlater\n", "flag \"later\" is none of"},
      {"#table T\nA:Long\n#linked\tt\n", "two tables named \"t\""},
  };
  for (const auto& [text, message] : cases) {
    const std::string out = File("fault.mdb");
    std::istringstream in(text);
    try {
      WriteDescription(in, out);
      ADD_FAILURE() << "no error for: " << text;
    } catch (const Error& e) {
      // The wanted text may stand anywhere in the message, so an entry can leave out the line
      // number or the ending.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what() << "\nwanted: " << message;
    }
    // All cases share one output path, so a file left behind by one would also show up in the
    // next.
    EXPECT_FALSE(fs::exists(out)) << text;
    EXPECT_FALSE(fs::exists(out + ".part")) << text;
  }
}

// Leaving the scope without Finish must discard the work. The writer builds the database under the
// name with ".part" added, and the destructor removes that file.
TEST_F(MkmdbDescription, UnfinishedWriterLeavesNothing) {
  const std::string out = File("unfinished.mdb");
  {
    DatabaseWriter w(out);
    w.BeginTable("T", {ParseColumnSpec("A:Long")});
    const FieldText row[] = {"1"};
    w.AddRow(row);
    // Proves that the partial file existed, so the check after the block shows a removal and not a
    // file that was never made.
    EXPECT_TRUE(fs::exists(out + ".part"));
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out + ".part"));
}

}  // namespace
}  // namespace tablorn::mkmdb
