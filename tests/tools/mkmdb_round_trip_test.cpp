// Databases written by mkmdb, read back by mdb-export, mdb-json, mdb-tables
// and mdb-schema: every value must come back exactly as described.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mkmdb/database_writer.h"
#include "mkmdb/description.h"
#include "mkmdb/sample.h"
#include "mkmdb_test_support.h"
#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

using test::ParseJsonLines;
using test::RunCommand;
using test::ShellQuote;
using test::TempDir;
using test::ToHex;

using Text = std::optional<std::string>;

// How a reader shows the column: as text, as bytes (OLE) or as the bytes of
// its text (a GUID, which mdb-export -b hex prints in hex).
enum class Shown { kText, kBytes, kTextAsBytes };

// One value as written and as read back. The two differ where a reader has its own notation:
// "12.5" in a Currency column is shown as "12.5000".
struct Value {
  Text input;     // nullopt: NULL
  Text expected;  // nullopt: the reader reports NULL
};

// One table of the test database: its column type, how the readers show that type, and its rows in
// order. A row is identified later by its index in values.
struct TypeCase {
  std::string table;
  std::string type;
  Shown shown = Shown::kText;
  std::vector<Value> values;
};

// The same marker that Export passes to mdb-export. A text of exactly these characters would look
// like NULL, so no test writes one.
const char* const kNull = "<NULL>";

// mdb-export with unambiguous separators: unit separator between fields,
// record separator after rows, NULL as <NULL>, binary as hex.
std::vector<std::vector<std::string>> Export(const std::string& db, const std::string& table) {
  int status = 0;
  // The shell's printf makes the separators from octal: 037 is 0x1f and 036 is 0x1e. Without
  // header and quotes, the output is nothing but values and separators, so tabs, quotes and line
  // breaks inside a value need no unescaping.
  const std::string out = RunCommand(
      "mdb-export -H -Q -d \"$(printf '\\037')\" -R \"$(printf '\\036')\" -0 '<NULL>' -b hex "
      "-T '%Y-%m-%d %H:%M:%S' " +
          ShellQuote(db) + " " + ShellQuote(table),
      &status);
  EXPECT_EQ(status, 0) << "mdb-export " << table;
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  // A separator follows the last row too, so start then equals the size and no empty row is added.
  while (start < out.size()) {
    std::size_t end = out.find('\x1e', start);
    if (end == std::string::npos) end = out.size();
    std::vector<std::string> fields;
    const std::string line = out.substr(start, end - start);
    std::size_t f = 0;
    // Runs once more than there are separators, which keeps empty fields: "a" and a trailing
    // separator give "a" and "".
    for (;;) {
      const std::size_t sep = line.find('\x1f', f);
      fields.push_back(line.substr(f, sep == std::string::npos ? std::string::npos : sep - f));
      if (sep == std::string::npos) break;
      f = sep + 1;
    }
    rows.push_back(std::move(fields));
    start = end + 1;
  }
  return rows;
}

// The second reader, used to confirm the first. Fields are found by column name, and one that is
// NULL has no entry in its row.
std::vector<test::JsonRow> Json(const std::string& db, const std::string& table) {
  int status = 0;
  const std::string out =
      RunCommand("mdb-json -T '%Y-%m-%d %H:%M:%S' " + ShellQuote(db) + " " + ShellQuote(table), &status);
  EXPECT_EQ(status, 0) << "mdb-json " << table;
  return ParseJsonLines(out);
}

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// Hex text for count bytes, where byte i is i * 31 + seed modulo 256. With seed 1 it starts 01,
// 20, 3F. The values repeat only after 256 bytes, so lost or shifted bytes inside a long value
// show. The digits are upper case because the readers' output is compared in that form.
std::string HexBytes(std::size_t count, unsigned seed) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    static const char* d = "0123456789ABCDEF";
    const unsigned b = (static_cast<unsigned>(i) * 31 + seed) & 0xFF;
    out.push_back(d[b >> 4]);
    out.push_back(d[b & 15]);
  }
  return out;
}

// Skipping in SetUp keeps the test body from running, so the tests may rely on both tools.
class MkmdbRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("mdb-export") || !test::HaveProgram("mdb-json")) {
      GTEST_SKIP() << "mdbtools not installed (scripts/setup --tests installs it)";
    }
  }
  TempDir dir_;
};

// One table per column type, with limits and odd notations. The Currency extremes are the largest
// and smallest 64-bit integers divided by 10000. A time alone, such as 13:14, lands on 1899-12-30,
// the day that counts as zero. Yes/No has no NULL row, because the format does not allow one. The
// GUID is expected without its last dash, which is how mdbtools prints it.
std::vector<TypeCase> Cases() {
  // Long memos: one on a shared long-value page, chains of two and of many
  // pages; mixed with umlauts, CJK and line breaks.
  const std::string memo_page = Repeat("Grüße, ", 250);             // 3500 bytes UTF-16
  const std::string memo_two_pages = Repeat("日本語とäöü\n", 500);  // 8500 bytes
  // 28 characters repeated 3000 times are 84000 characters, or 168000 bytes in UTF-16: a chain of
  // more than 40 pages.
  const std::string memo_many = Repeat("Zeile mit \"Quotes\" und\ttab\r\n", 3000);
  // clang-format off
  return {
      {"Text", "Text(20)", Shown::kText,
       {{"plain", "plain"},
        {"Müller ÄÖÜß €", "Müller ÄÖÜß €"},
        {"O'Brien \"Bob\"", "O'Brien \"Bob\""},
        {"tab\there", "tab\there"},
        {"line\nbreak\r\n", "line\nbreak\r\n"},
        {"back\\slash \\N", "back\\slash \\N"},
        {"#hash first", "#hash first"},
        {"日本語テキスト Ελληνικά", "日本語テキスト Ελληνικά"},
        {"12345678901234567890", "12345678901234567890"},
        {"", std::nullopt},  // mdbtools reads an empty text as NULL
        {std::nullopt, std::nullopt}}},
      {"Memo", "Memo", Shown::kText,
       {{"short memo", "short memo"},
        {memo_page, memo_page},
        {memo_two_pages, memo_two_pages},
        {memo_many, memo_many},
        {"", std::nullopt},
        {std::nullopt, std::nullopt}}},
      {"Byte", "Byte", Shown::kText, {{"0", "0"}, {"255", "255"}, {"17", "17"}, {"", std::nullopt}, {std::nullopt, std::nullopt}}},
      {"Integer", "Integer", Shown::kText,
       {{"-32768", "-32768"}, {"32767", "32767"}, {"0", "0"}, {std::nullopt, std::nullopt}}},
      {"Long Integer", "Long Integer", Shown::kText,
       {{"-2147483648", "-2147483648"}, {"2147483647", "2147483647"}, {"+42", "42"}, {std::nullopt, std::nullopt}}},
      {"Single", "Single", Shown::kText,
       {{"1.5", "1.5"}, {"-0.1", "-0.1"}, {"123.25", "123.25"}, {"100000", "100000"}, {std::nullopt, std::nullopt}}},
      {"Double", "Double", Shown::kText,
       {{"3.141592653589793", "3.141592653589793"}, {"0.1", "0.1"}, {"-1e300", "-1e+300"},
        {"123456.789", "123456.789"}, {std::nullopt, std::nullopt}}},
      {"Currency", "Currency", Shown::kText,
       {{"12.5", "12.5000"}, {"0", "0.0000"}, {"-0.0001", "-0.0001"},
        {"922337203685477.5807", "922337203685477.5807"}, {"-922337203685477.5808", "-922337203685477.5808"},
        {std::nullopt, std::nullopt}}},
      {"Decimal", "Decimal(10,2)", Shown::kText,
       {{"-12345678.91", "-12345678.91"}, {"5", "5.00"}, {"0.5", "0.50"}, {"0", "0.00"}, {std::nullopt, std::nullopt}}},
      {"Decimal wide", "Decimal(28,4)", Shown::kText,
       {{"123456789012345678901234.5678", "123456789012345678901234.5678"}, {"-0.0001", "-0.0001"}}},
      {"Date Time", "Date/Time", Shown::kText,
       {{"2024-01-31 13:45:07", "2024-01-31 13:45:07"},
        {"1899-12-30", "1899-12-30 00:00:00"},
        {"2000-02-29T23:59:59", "2000-02-29 23:59:59"},
        {"13:14", "1899-12-30 13:14:00"},
        {"2100-06-15 00:00:01", "2100-06-15 00:00:01"},
        {std::nullopt, std::nullopt}}},
      {"Yes No", "Yes/No", Shown::kText,
       {{"yes", "1"}, {"0", "0"}, {"TRUE", "1"}, {"-1", "1"}, {"off", "0"}}},
      {"OLE", "OLE Object", Shown::kBytes,
       {{"48656c6c6f", "48656C6C6F"},
        {"0x00ff", "00FF"},
        {HexBytes(3000, 1), HexBytes(3000, 1)},
        {HexBytes(20000, 7), HexBytes(20000, 7)},
        {std::nullopt, std::nullopt}}},
      {"GUID", "Replication ID", Shown::kTextAsBytes,
       {{"{12345678-9ABC-DEF0-1234-56789ABCDEF0}", "{12345678-9ABC-DEF0-123456789ABCDEF0}"},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "{0F1E2D3C-4B5A-6978-8796A5B4C3D2E1F0}"},
        {std::nullopt, std::nullopt}}},
  };
  // clang-format on
}

// Writes all cases into one database and reads every table with both tools. Each row carries its
// index in Nr, which shows lost or reordered rows even where the values are equal or NULL.
TEST_F(MkmdbRoundTrip, EveryTypeAndNullComesBackThroughBothReaders) {
  const std::vector<TypeCase> cases = Cases();
  std::string description;
  for (const TypeCase& c : cases) {
    description += "#table " + c.table + "\nNr:Long\tWert:" + c.type + "\n";
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const std::string nr = std::to_string(i);
      std::optional<std::string_view> value;
      // A missing input leaves value empty, and FormatRow writes that as \N; an empty input stays
      // an empty text.
      if (c.values[i].input) value = *c.values[i].input;
      const FieldText row[] = {nr, value};
      description += FormatRow(row) + "\n";
    }
  }
  const std::string db = dir_.File("types.mdb");
  std::istringstream in(description);
  WriteDescription(in, db);

  for (const TypeCase& c : cases) {
    SCOPED_TRACE("table " + c.table);
    const auto exported = Export(db, c.table);
    const auto json = Json(db, c.table);
    // The counts must match before the loop uses one index for all three lists.
    ASSERT_EQ(exported.size(), c.values.size());
    ASSERT_EQ(json.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      const Text& want = c.values[i].expected;
      ASSERT_EQ(exported[i].size(), 2u);
      EXPECT_EQ(exported[i][0], std::to_string(i));
      std::string export_want = want ? *want : kNull;
      // With binary output set to hex, mdb-export also prints the GUID's text as hex, so the
      // expected text is converted the same way.
      if (want && c.shown == Shown::kTextAsBytes) export_want = ToHex(*want);
      EXPECT_EQ(exported[i][1], export_want);

      EXPECT_EQ(json[i].at("Nr"), std::to_string(i));
      const auto it = json[i].find("Wert");
      if (!want) {
        // mdb-json leaves a NULL field out of the row instead of writing a null.
        EXPECT_EQ(it, json[i].end()) << "mdb-json shows a value for NULL";
        continue;
      }
      ASSERT_NE(it, json[i].end()) << "mdb-json shows NULL";
      // For OLE columns the parsed JSON value holds the raw bytes and is turned into hex; a GUID
      // is plain text here, unlike in mdb-export.
      EXPECT_EQ(c.shown == Shown::kBytes ? ToHex(it->second) : it->second, *want);
    }
  }
}

// Checks names and types without any rows: a table with one column of every type, umlauts and
// spaces in the names, and a second table that stays empty.
TEST_F(MkmdbRoundTrip, TablesAndSchemaAreListedWithTheirTypes) {
  const std::string db = dir_.File("schema.mdb");
  std::istringstream in(
      "#table Kunden Übersicht\n"
      "Kunden Nr:Long\tName:Text(50)\tNotiz:Memo\tPreis:Currency\tMenge:Decimal(12,3)\tSeit:DateTime\t"
      "Aktiv:YesNo\tBild:OLE\tSchlüssel:GUID\tKlein:Byte\tMittel:Integer\tS:Single\tD:Double\n"
      "#table Leer\nA:Text(1)\n");
  WriteDescription(in, db);

  EXPECT_EQ(RunCommand("mdb-tables -1 " + ShellQuote(db)), "Kunden Übersicht\nLeer\n");
  const std::string schema = RunCommand("mdb-schema " + ShellQuote(db));
  // Each piece is looked for by itself, so the rest of the script that mdb-schema prints does not
  // matter.
  for (const char* line :
       {"CREATE TABLE [Kunden Übersicht]", "[Kunden Nr]\t\t\tLong Integer", "[Name]\t\t\tText (50)",
        "[Notiz]\t\t\tMemo/Hyperlink (255)", "[Preis]\t\t\tCurrency", "[Menge]\t\t\tNumeric (12, 3)",
        "[Seit]\t\t\tDateTime", "[Aktiv]\t\t\tBoolean", "[Bild]\t\t\tOLE (255)", "[Schlüssel]\t\t\tReplication ID",
        "[Klein]\t\t\tByte", "[Mittel]\t\t\tInteger", "[S]\t\t\tSingle", "[D]\t\t\tDouble", "CREATE TABLE [Leer]"}) {
    EXPECT_NE(schema.find(line), std::string::npos) << line << "\n" << schema;
  }
  // Run without the option that drops the header, so an empty table gives just the line with its
  // column name.
  EXPECT_EQ(RunCommand("mdb-export " + ShellQuote(db) + " Leer"), "A\n");
}

// Uses more than 65536 rows, so a row count or index kept in 16 bits would wrap. The expected text
// is built while writing, in the form that the export is later joined to.
TEST_F(MkmdbRoundTrip, SeventyThousandRowsSpanManyPagesAndAllComeBack) {
  const std::string db = dir_.File("rows.mdb");
  constexpr int kRows = 70000;
  std::string expected;
  {
    DatabaseWriter w(db);
    w.BeginTable("Viele Zeilen", {ParseColumnSpec("Nr:Long"), ParseColumnSpec("Name:Text(40)"),
                                  ParseColumnSpec("Betrag:Currency"), ParseColumnSpec("Notiz:Memo")});
    for (int i = 0; i < kRows; ++i) {
      const std::string nr = std::to_string(i);
      const std::string name = "Kunde Nr. " + nr + " Straße";
      // Adding 10000 and cutting the first digit pads the decimals to four: row 7 gives "7.0007"
      // and row 12345 gives "345.2345".
      const std::string amount = std::to_string(i % 1000) + "." + std::to_string(10000 + i % 10000).substr(1);
      // Every 5000th row a memo long enough for a chain of long-value pages.
      const std::string memo = i % 5000 == 0 ? Repeat("lang " + nr + " ", 2000) : "kurz " + nr;
      const FieldText row[] = {nr, name, amount, memo};
      w.AddRow(row);
      expected += nr + "\x1f" + name + "\x1f" + amount + "\x1f" + memo + "\x1e";
    }
    // Finish completes the file, and the end of the block destroys the writer before the tools
    // open the database.
    w.Finish();
  }
  const auto exported = Export(db, "Viele Zeilen");
  ASSERT_EQ(exported.size(), static_cast<std::size_t>(kRows));
  std::string joined;
  // Joined with the separators used above, the rows become one string. A single comparison then
  // covers every field, its position and the number of fields.
  for (const auto& row : exported) {
    for (std::size_t f = 0; f < row.size(); ++f) joined += (f ? "\x1f" : "") + row[f];
    joined += "\x1e";
  }
  // As a bool, a failure prints one sentence and not two texts of several megabytes.
  EXPECT_TRUE(joined == expected) << "mdb-export differs from the rows written";
  const auto json = Json(db, "Viele Zeilen");
  ASSERT_EQ(json.size(), static_cast<std::size_t>(kRows));
  // The first index that no longer fits in 16 bits.
  EXPECT_EQ(json[65536].at("Nr"), "65536");
  EXPECT_EQ(json[65536].at("Name"), "Kunde Nr. 65536 Straße");
  // 65000 is a multiple of 5000, so this row has a long memo: 11 characters repeated 2000 times.
  EXPECT_EQ(json[65000].at("Notiz"), Repeat("lang 65000 ", 2000));
}

// Goes to the limit of 255 columns that an Access table can have, with six types in turn, so that
// fixed-size, variable and Yes/No columns alternate across the whole row.
TEST_F(MkmdbRoundTrip, TwoHundredFiftyFiveColumnsWithLongNames) {
  // The column block of the definition spans several pages.
  const char* types[] = {"Long", "Text(5)", "Byte", "YesNo", "Double", "Memo"};
  std::vector<Column> columns;
  for (int i = 0; i < 255; ++i) {
    columns.push_back(
        ParseColumnSpec("Spalte mit einem recht langen Namen Nr. " + std::to_string(i) + ":" + types[i % 6]));
  }
  // Computes a cell from its position, so writing and checking share one source. Row 2 has "2006"
  // in column 6 and "ä7" in column 7. The values fit their types: the highest Byte column is 254,
  // and a text has at most three of its five characters. A half is exact in binary, so the Double
  // comes back unchanged.
  auto value = [&](int row, int col) -> std::string {
    switch (col % 6) {
      case 0: return std::to_string(row * 1000 + col);
      case 1: return "ä" + std::to_string(col % 100);
      case 2: return std::to_string(col);
      case 3: return (row + col) % 2 ? "1" : "0";
      case 4: return std::to_string(col) + ".5";
      default: return "memo " + std::to_string(row) + "/" + std::to_string(col);
    }
  };
  const std::string db = dir_.File("columns.mdb");
  {
    DatabaseWriter w(db);
    w.BeginTable("Breit", columns);
    for (int r = 0; r < 3; ++r) {
      std::vector<std::string> texts;
      // All 255 columns get a value; this test has no NULL.
      for (int c = 0; c < 255; ++c) texts.push_back(value(r, c));
      std::vector<FieldText> row(texts.begin(), texts.end());
      w.AddRow(row);
    }
    w.Finish();
  }
  const auto exported = Export(db, "Breit");
  const auto json = Json(db, "Breit");
  ASSERT_EQ(exported.size(), 3u);
  ASSERT_EQ(json.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(exported[static_cast<std::size_t>(r)].size(), 255u);
    for (int c = 0; c < 255; ++c) {
      EXPECT_EQ(exported[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], value(r, c)) << r << "/" << c;
      // Looked up by the parsed column name, so a long name that was cut or mixed up fails here
      // although the export's positions match.
      EXPECT_EQ(json[static_cast<std::size_t>(r)].at(columns[static_cast<std::size_t>(c)].name), value(r, c));
    }
  }
}

// Tests both sides of the size limit of a row: one that fills the page exactly is stored, one that
// is a single character longer is refused.
TEST_F(MkmdbRoundTrip, RowFillingAWholePageComesBack) {
  // 2 + 2 (Integer) + 7 * 510 + 484 text bytes + 9 offsets + count + mask:
  // exactly the 4080 bytes an empty page holds; one character more fails.
  std::vector<Column> columns = {ParseColumnSpec("N:Integer")};
  for (int i = 0; i < 8; ++i) columns.push_back(ParseColumnSpec("T" + std::to_string(i) + ":Text(255)"));
  const std::string full(255, 'x');
  // 242 characters are the 484 bytes in the sum above. With 243 the row would need 4082 bytes, two
  // more than fit.
  const std::string last(242, 'y');
  const std::string db = dir_.File("full.mdb");
  {
    DatabaseWriter w(db);
    w.BeginTable("Voll", columns);
    for (const char* n : {"1", "2"}) {
      // The second full row finds no room beside the first, so the writer has to start another
      // page.
      const FieldText row[] = {n, full, full, full, full, full, full, full, last};
      w.AddRow(row);
    }
    const std::string too_long(243, 'z');
    const FieldText over[] = {"3", full, full, full, full, full, full, full, too_long};
    // The refused row must leave the writer usable: Finish still works, and only the two good rows
    // are read back.
    EXPECT_THROW(w.AddRow(over), Error);
    w.Finish();
  }
  const auto exported = Export(db, "Voll");
  ASSERT_EQ(exported.size(), 2u);
  EXPECT_EQ(exported[1], (std::vector<std::string>{"2", full, full, full, full, full, full, full, last}));
}

// Checks the generated sample at chosen rows: the first, one with a NULL, and one with letters
// outside Latin-1. A change to the generator's formulas has to be carried over here.
TEST_F(MkmdbRoundTrip, SampleDatabaseHoldsTheDocumentedRows) {
  const std::string db = dir_.File("sample.mdb");
  WriteSampleDatabase(db, 1500);
  const auto rows = Export(db, "Sample");
  ASSERT_EQ(rows.size(), 1500u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "Kunde 0 Müller", "Köln", "0", "0.0000", "0", "2020-01-01 00:00:00",
                                               "1", "Bestellung 0, bitte \"prüfen\"", "0"}));
  // The values follow from the row number: 1449 / 100 is 14.49, 1449 / 8 is 181.125, and 1449
  // minutes after the start of 2020-01-01 is nine minutes past midnight on the next day.
  EXPECT_EQ(rows[1449], (std::vector<std::string>{"1449", "Kunde 1449 Müller", "Ørsted", "449", "14.4900", "181.125",
                                                  "2020-01-02 00:09:00", "1", kNull, "169"}));
  EXPECT_EQ(rows[1003][2], "Łódź");
}

// Looks at the raw bytes of the file first, because the reader cannot show these characters. Both
// a Text and a Memo column are covered.
TEST_F(MkmdbRoundTrip, CharactersOutsideTheBmpAreStoredAsSurrogatePairs) {
  const std::string db = dir_.File("emoji.mdb");
  std::istringstream in("#table E\nT:Text(10)\tM:Memo\na😀b\tx𝄞y\n");
  WriteDescription(in, db);
  std::ifstream file(db, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // U+1F600 is the pair D83D DE00, stored with the low byte first as 3D D8 00 DE. The length of 8
  // is given because the literal contains zero bytes. It is split before the b, which would
  // otherwise be read as another hex digit of the escape.
  EXPECT_NE(bytes.find(std::string("a\0\x3D\xD8\x00\xDE"
                                   "b\0",
                                   8)),
            std::string::npos);
  // U+1D11E is the pair D834 DD1E, so the bytes are 34 D8 1E DD.
  EXPECT_NE(bytes.find(std::string("x\0\x34\xD8\x1E\xDD"
                                   "y\0",
                                   8)),
            std::string::npos);
  // mdbtools converts from UCS-2 and shows each half of the pair as '?'.
  const auto exported = Export(db, "E");
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0], (std::vector<std::string>{"a??b", "x??y"}));
}

// Builds the example description that comes with the tool and checks table order, row counts and a
// few values, so an edit to the example may need one here too.
TEST_F(MkmdbRoundTrip, DemoShopDescriptionBuilds) {
  std::ifstream in(std::string(MKMDB_EXAMPLES_DIR) + "/shop.txt", std::ios::binary);
  // Stops at once when the example cannot be opened; otherwise an empty stream would be built.
  ASSERT_TRUE(in.good());
  const std::string db = dir_.File("shop.mdb");
  const WriteSummary summary = WriteDescription(in, db);
  EXPECT_EQ(summary.tables, 3u);
  EXPECT_EQ(RunCommand("mdb-tables -1 " + ShellQuote(db)), "Kunden\nArtikel\nBestellungen\n");
  const auto kunden = Json(db, "Kunden");
  ASSERT_EQ(kunden.size(), 6u);
  EXPECT_EQ(kunden[0].at("Name"), "Müller");
  // The second customer has no mail address, and a NULL is missing from the JSON row.
  EXPECT_EQ(kunden[1].count("EMail"), 0u);
  // The line breaks were written as escapes in the description and must come back as real ones.
  EXPECT_EQ(kunden[3].at("Bemerkung"), "Zwei Zeilen:\nerste Zeile\nzweite Zeile");
  const auto artikel = Export(db, "Artikel");
  ASSERT_EQ(artikel.size(), 6u);
  // Export drops the header, so columns are addressed by position: 1 is the name, 3 the price with
  // its four decimals.
  EXPECT_EQ(artikel[0][1], "Kaffeemühle \"Classic\"");
  EXPECT_EQ(artikel[0][3], "49.9000");
  EXPECT_EQ(Export(db, "Bestellungen").size(), 7u);
}

}  // namespace
}  // namespace tablorn::mkmdb
