// The DUMP script of Access files loads into MariaDB in strict mode and holds
// every table, value, key, index and foreign key the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "access/database.h"
#include "access/oracle.h"
#include "access/relationships.h"
#include "export_test_support.h"
#include "support/mariadb_server.h"
#include "support/test_data.h"

namespace tablorn::test {
namespace {

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

std::string Quoted(std::string_view name) {
  std::string out = "`";
  for (const char c : name) out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

std::string SqlText(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out + "'";
}

bool UserTable(std::string_view name) {
  const std::string prefix(name.substr(0, 4));
  return prefix != "MSys" && prefix != "USys";
}

bool IsHexed(access::ColumnKind kind) {
  using access::ColumnKind;
  return kind == ColumnKind::Text || kind == ColumnKind::Memo || kind == ColumnKind::Complex ||
         kind == ColumnKind::DateTimeExtended || kind == ColumnKind::Guid;
}

// One value in the form both sides are compared in: texts as the hex of
// their UTF-8 bytes; numbers read back to the reader's number (a Single as
// a float, a Double as a double) and written in shortest form; decimals
// without trailing zeros; dates without ".000".
std::string Normal(access::ColumnKind kind, std::string text) {
  using access::ColumnKind;
  if (text == "\\N" || text == "NULL") return "NULL";
  switch (kind) {
    case ColumnKind::Single: {
      char digits[64];
      return std::string(digits, std::to_chars(digits, digits + 64, std::strtof(text.c_str(), nullptr)).ptr);
    }
    case ColumnKind::Double: {
      char digits[64];
      return std::string(digits, std::to_chars(digits, digits + 64, std::strtod(text.c_str(), nullptr)).ptr);
    }
    case ColumnKind::Numeric:
    case ColumnKind::Currency:
      if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
      }
      if (text == "-0") text = "0";
      return text;
    case ColumnKind::DateTime:
      if (text.size() > 4 && text.compare(text.size() - 4, 4, ".000") == 0) text.resize(text.size() - 4);
      if (text.size() == 10) text += " 00:00:00";
      return text;
    default: return text;
  }
}

using Rows = std::vector<std::string>;  // every row as its normal values joined by TAB

Rows ReaderRows(const std::string& path, const access::TableDef& t) {
  Rows rows;
  for (const std::vector<std::string>& row : TableTexts(path, t.name)) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      const access::ColumnKind kind = t.columns[i].kind;
      const std::string value = row[i] == "\\N" ? "NULL" : IsHexed(kind) ? Hex(row[i]) : row[i];
      line += (i ? "\t" : "") + Normal(kind, value);
    }
    rows.push_back(line);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

Rows ServerRows(const std::string& database, const access::TableDef& t) {
  std::string select;
  for (size_t i = 0; i < t.columns.size(); ++i) {
    const std::string name = Quoted(t.columns[i].name);
    select += (i ? "," : "") + (IsHexed(t.columns[i].kind) ? "IF(" + name + " IS NULL, NULL, HEX(" + name + "))"
                                : t.columns[i].kind == access::ColumnKind::Binary ||
                                        t.columns[i].kind == access::ColumnKind::Ole ||
                                        t.columns[i].kind == access::ColumnKind::BigBinary
                                    ? "HEX(" + name + ")"
                                : t.columns[i].kind == access::ColumnKind::Single
                                    // FLOAT prints six digits; its double has them all
                                    ? "CAST(" + name + " AS DOUBLE)"
                                    : name);
  }
  const ProgramResult r = Server().Client({database, "-e", "SELECT " + select + " FROM " + Quoted(t.name)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Rows rows;
  size_t at = 0;
  while (at < r.out.size()) {
    const size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end - at);
    at = end == std::string::npos ? r.out.size() : end + 1;
    std::string normal;
    size_t from = 0;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const size_t tab = line.find('\t', from);
      normal += (i ? "\t" : "") + Normal(t.columns[i].kind, line.substr(from, tab - from));
      from = tab == std::string::npos ? line.size() : tab + 1;
    }
    rows.push_back(normal);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The indexes as "name unique (col [DESC], ...)", sorted: what the file
// declares (foreign-key indexes are MySQL's own) and what the server holds.
std::vector<std::string> DeclaredIndexes(const access::TableDef& t) {
  std::vector<std::string> out;
  for (const access::Index& x : t.indexes) {
    if (x.kind == access::IndexKind::ForeignKey) continue;
    // MySQL keeps the name PRIMARY for the primary key.
    const bool primaryName =
        x.name.size() == 7 && std::equal(x.name.begin(), x.name.end(), "PRIMARY", [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == b;
        });
    std::string line = x.kind == access::IndexKind::PrimaryKey ? "PRIMARY" : primaryName ? x.name + "_2" : x.name;
    line += x.unique ? " unique (" : " (";
    for (size_t i = 0; i < x.columns.size(); ++i) {
      line += (i ? "," : "") + t.columns[static_cast<size_t>(x.columns[i].column)].name;
      if (x.columns[i].descending) line += " DESC";
    }
    out.push_back(line + ")");
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> ServerIndexes(const std::string& database, const std::string& table) {
  const ProgramResult r = Server().Client(
      {"-e",
       "SELECT INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(CONCAT(COLUMN_NAME, IF(COLLATION = 'D', ' DESC', '')) "
       "ORDER BY SEQ_IN_INDEX SEPARATOR ',') FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
           SqlText(database) + " AND TABLE_NAME = " + SqlText(table) + " GROUP BY INDEX_NAME, NON_UNIQUE"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> out;
  size_t at = 0;
  while (at < r.out.size()) {
    const size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end - at);
    at = end == std::string::npos ? r.out.size() : end + 1;
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    out.push_back(line.substr(0, a) + (line.substr(a + 1, b - a - 1) == "0" ? " unique (" : " (") + line.substr(b + 1) +
                  ")");
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Relationships as "name: table(cols) -> table(cols) update delete", sorted.
std::vector<std::string> DeclaredForeignKeys(const access::Database& db) {
  std::vector<std::string> out;
  for (const access::Relationship& r : access::ReadRelationships(db)) {
    if (!r.Enforced() || !UserTable(r.table) || !UserTable(r.referencedTable)) continue;
    std::string line = r.name + ": " + r.table + "(";
    for (size_t i = 0; i < r.columns.size(); ++i) line += (i ? "," : "") + r.columns[i];
    line += ") -> " + r.referencedTable + "(";
    for (size_t i = 0; i < r.referencedColumns.size(); ++i) line += (i ? "," : "") + r.referencedColumns[i];
    line += std::string(") ") + (r.CascadesUpdates() ? "CASCADE" : "RESTRICT") + " " +
            (r.CascadesDeletes() ? "CASCADE" : "RESTRICT");
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> ServerForeignKeys(const std::string& database) {
  const ProgramResult r = Server().Client(
      {"-e",
       "SELECT CONCAT(k.CONSTRAINT_NAME, ': ', k.TABLE_NAME, '(', GROUP_CONCAT(k.COLUMN_NAME ORDER BY "
       "k.ORDINAL_POSITION), ') -> ', k.REFERENCED_TABLE_NAME, '(', GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY "
       "k.ORDINAL_POSITION), ') ', c.UPDATE_RULE, ' ', c.DELETE_RULE) FROM information_schema.KEY_COLUMN_USAGE k "
       "JOIN information_schema.REFERENTIAL_CONSTRAINTS c ON c.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND "
       "c.CONSTRAINT_NAME = k.CONSTRAINT_NAME WHERE k.TABLE_SCHEMA = " +
           SqlText(database) +
           " AND k.REFERENCED_TABLE_NAME IS NOT NULL GROUP BY k.CONSTRAINT_NAME, k.TABLE_NAME, "
           "k.REFERENCED_TABLE_NAME, c.UPDATE_RULE, c.DELETE_RULE"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> out;
  size_t at = 0;
  while (at < r.out.size()) {
    const size_t end = r.out.find('\n', at);
    out.push_back(r.out.substr(at, end - at));
    at = end == std::string::npos ? r.out.size() : end + 1;
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct LoadCounts {
  size_t tables = 0, rows = 0, indexes = 0, foreignKeys = 0;
};

// Dumps the file, loads the script in strict mode into a fresh database and
// compares everything with the reader's reading of the file.
LoadCounts ExpectDumpLoads(const std::string& path, const std::string& directory) {
  LoadCounts counts;
  const ProgramResult dumped = RunTablorn({"--type=DUMP", "--output=dump.sql", path}, "C", directory);
  EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
  if (dumped.exitCode != 0) return counts;
  const std::string script = directory + "/dump.sql";
  CreateDatabase("dumped");
  const ProgramResult load = Server().Load("dumped", script, "STRICT_ALL_TABLES");
  EXPECT_EQ(load.exitCode, 0) << load.err;
  // The one note a load into an empty database gives: DROP TABLE IF EXISTS of a table not there.
  std::string messages;
  for (size_t at = 0; at < load.out.size();) {
    const size_t end = std::min(load.out.find('\n', at), load.out.size());
    const std::string line = load.out.substr(at, end - at);
    if (line.find("Note (Code 1051): Unknown table") == std::string::npos) messages += line + "\n";
    at = end + 1;
  }
  EXPECT_EQ(messages + load.err, "") << "warnings while loading";
  if (load.exitCode != 0) return counts;

  const access::Database db(path);
  for (const std::string& name : db.TableNames()) {
    if (!UserTable(name)) continue;
    SCOPED_TRACE("table " + name);
    const access::TableDef t = db.Table(name);
    const Rows expected = ReaderRows(path, t);
    EXPECT_EQ(ServerRows("dumped", t), expected);
    std::vector<std::string> indexes = ServerIndexes("dumped", name);
    // The index MySQL needs on an AUTO_INCREMENT column that Access left unindexed.
    for (const access::Column& c : t.columns) {
      if (!c.autoNumber || c.kind != access::ColumnKind::Long) continue;
      const bool indexed = std::any_of(t.indexes.begin(), t.indexes.end(), [&](const access::Index& x) {
        return !x.columns.empty() && t.columns[static_cast<size_t>(x.columns[0].column)].name == c.name &&
               x.kind != access::IndexKind::ForeignKey;
      });
      if (!indexed) std::erase(indexes, c.name + " (" + c.name + ")");
    }
    EXPECT_EQ(indexes, DeclaredIndexes(t));
    ++counts.tables;
    counts.rows += expected.size();
    counts.indexes += indexes.size();
  }
  const std::vector<std::string> keys = DeclaredForeignKeys(db);
  EXPECT_EQ(ServerForeignKeys("dumped"), keys);
  counts.foreignKeys = keys.size();
  return counts;
}

// The server's answer to a query, one line per row.
std::vector<std::string> Lines(const std::string& database, const std::string& query) {
  const ProgramResult r = Server().Client({database, "-e", query});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> out;
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = std::min(r.out.find('\n', at), r.out.size());
    out.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

class DumpOfCompatFile : public ::testing::TestWithParam<std::string> {};

TEST_P(DumpOfCompatFile, LoadsInStrictModeWithEveryValueAndKey) {
  TempDir dir;
  const std::string path = CopyCompatFile(GetParam(), dir.Path());
  const LoadCounts counts = ExpectDumpLoads(path, dir.Path());
  std::printf("%s: %zu tables, %zu rows, %zu indexes, %zu foreign keys compared\n", GetParam().c_str(), counts.tables,
              counts.rows, counts.indexes, counts.foreignKeys);
}

INSTANTIATE_TEST_SUITE_P(AccessFiles, DumpOfCompatFile, ::testing::ValuesIn(CompatFiles()), CompatTestName);

// Every type, keys over several columns, a descending and a unique index,
// relationships over two columns with cascades, one without integrity,
// AutoNumber, Required, defaults plain and not, and values at the edges of
// their types: texts with quotes, typographic quotes, backslashes, CR LF,
// blanks at both ends and characters outside the BMP.
const char* const kShop =
    "#table Alle Typen\n"
    "Id:Long\tName:Text(40)\tKlein:Byte\tMenge:Integer\tPreis:Currency\tWert:Double\tFaktor:Single\t"
    "Seit:DateTime\tAktiv:YesNo\tNotiz:Memo\tBild:OLE\tKennung:GUID\tBetrag:Decimal(10,2)\tTag:DateTime\n"
    "#index\tprimary\tPrimaryKey\tId\n"
    "#index\tunique\tNameUnique\tName\n"
    "#index\tindex\tSeitAbwaerts\tSeit DESC\n"
    "#index\tindex\tPrimary\tKlein\tMenge DESC\n"
    "#column\tId\tautonumber\n"
    "#column\tName\trequired\tdefault=\"Neu\"\n"
    "#column\tMenge\tdefault=0\n"
    "#column\tBetrag\tdefault=1.5\n"
    "#column\tAktiv\tdefault=Yes\n"
    "#column\tTag\tdefault=Date()\n"
    "#column\tPreis\tvalidation=>=0\n"
    "1\tM\xC3\xBCller \"Max\"\t200\t-5\t12.5\t0.1\t1.5\t2015-12-24 10:30:00.250\tyes\t"
    "Zeile 1\\r\\nZeile 2 C:\\\\new\\t'x'\t0x414200435C6E\t{6F9619FF-8B86-D011-B42D-00C04FC964FF}\t123.45\t"
    "2015-12-24\n"
    "2\tit's \xE2\x80\x98typographic\xE2\x80\x99 \xE2\x80\x9Cquotes\xE2\x80\x9D \xF0\x9F\x98\x80\t0\t32767\t"
    "922337203685477.5807\t1.7976931348623157e308\t3.4028235e38\t1899-12-29 06:00:00\tno\t  blanks kept  \t"
    "\\N\t\\N\t-99999999.99\t0100-01-01\n"
    "5\tback\\\\slash \\\\N; -- # /*\t255\t-32768\t-922337203685477.5808\t-2.5e-7\t1e-45\t9999-12-31 23:59:59\tno\t"
    "\\e\t00\t\\N\t0\t\\N\n"
    "9\t\\#hash\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\tyes\t\\N\t\\N\t\\N\t\\N\t\\N\n"
    "#table Orte\n"
    "Land:Text(2)\tPlz:Text(5)\tName:Memo\n"
    "#index\tprimary\tPrimaryKey\tLand\tPlz\n"
    "#index\tindex\tName\tName\n"
    "DE\t10115\tBerlin\n"
    "FR\t75001\tParis\n"
    "#table Kunden\n"
    "Nr:Long\tLand:Text(2)\tPlz:Text(5)\tSeit:DateTime\tZaehler:Long\n"
    "#index\tprimary\tPrimaryKey\tNr\n"
    "#index\tindex\tLandPlz\tLand\tPlz DESC\n"
    "#column\tZaehler\tautonumber\n"
    "1\tDE\t10115\t2015-12-24 10:30:00.250\t7\n"
    "2\tFR\t75001\t\\N\t-3\n"
    "5\t\\N\t\\N\t\\N\t0\n"
    "#relationship\tOrteKunden\tKunden\tLand,Plz\tOrte\tLand,Plz\tcascade-update\tcascade-delete\n"
    "#relationship\tAlleKunden\tKunden\tNr\tAlle Typen\tId\tcascade-delete\n"
    "#relationship\tLose\tKunden\tSeit\tAlle Typen\tSeit\tno-integrity\n";

// A Large Number makes the file an ACE one; its index layout is the same.
const char* const kLarge =
    "#table Gross\n"
    "Id:BigInt\tName:Text(10)\n"
    "#index\tprimary\tPrimaryKey\tId DESC\n"
    "-9223372036854775808\tmin\n"
    "9223372036854775807\tmax\n"
    "#table USysRibbons\n"
    "RibbonName:Text(10)\n"
    "a\n";

TEST(DumpOfMkmdbFile, LoadsWithItsTypesKeysIndexesAndForeignKeys) {
  TempDir dir;
  WriteMdb(kShop, dir.File("shop.mdb"));
  const LoadCounts counts = ExpectDumpLoads(dir.File("shop.mdb"), dir.Path());
  EXPECT_EQ(counts.tables, 3u);
  EXPECT_EQ(counts.rows, 9u);
  EXPECT_EQ(counts.foreignKeys, 2u);

  // The types, NOT NULL, defaults and AUTO_INCREMENT as the description
  // declares them (Date() is an expression, left out).
  EXPECT_EQ(Lines("dumped",
                  "SELECT CONCAT_WS(' ', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-'), EXTRA) "
                  "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'dumped' AND TABLE_NAME = 'Alle Typen' "
                  "ORDER BY ORDINAL_POSITION"),
            (std::vector<std::string>{
                "Id int(11) NO - auto_increment", "Name varchar(40) NO 'Neu' ", "Klein tinyint(3) unsigned YES NULL ",
                "Menge smallint(6) YES 0 ", "Preis decimal(19,4) YES NULL ", "Wert double YES NULL ",
                "Faktor float YES NULL ", "Seit datetime(3) YES NULL ", "Aktiv tinyint(1) NO 1 ",
                "Notiz longtext YES NULL ", "Bild longblob YES NULL ", "Kennung char(38) YES NULL ",
                "Betrag decimal(10,2) YES 1.50 ", "Tag datetime YES NULL "}));
  // The next AutoNumber follows the largest, negative values included.
  EXPECT_EQ(Lines("dumped",
                  "SELECT CONCAT(TABLE_NAME, ' ', AUTO_INCREMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                  "'dumped' AND AUTO_INCREMENT IS NOT NULL ORDER BY TABLE_NAME"),
            (std::vector<std::string>{"Alle Typen 10", "Kunden 8"}));
  // The indexes as declared: "Primary" is no name MySQL gives an index
  // other than the primary key; a Memo column is indexed by its first 255
  // characters; the AutoNumber Zaehler gets the index MySQL needs; the
  // foreign keys use the primary key and LandPlz.
  EXPECT_EQ(ServerIndexes("dumped", "Alle Typen"),
            (std::vector<std::string>{"NameUnique unique (Name)", "PRIMARY unique (Id)", "Primary_2 (Klein,Menge DESC)",
                                      "SeitAbwaerts (Seit DESC)"}));
  EXPECT_EQ(ServerIndexes("dumped", "Orte"), (std::vector<std::string>{"Name (Name)", "PRIMARY unique (Land,Plz)"}));
  EXPECT_EQ(Lines("dumped",
                  "SELECT SUB_PART FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'dumped' AND "
                  "TABLE_NAME = 'Orte' AND INDEX_NAME = 'Name'"),
            std::vector<std::string>{"255"});
  EXPECT_EQ(ServerIndexes("dumped", "Kunden"),
            (std::vector<std::string>{"LandPlz (Land,Plz DESC)", "PRIMARY unique (Nr)", "Zaehler (Zaehler)"}));
  EXPECT_EQ(ServerForeignKeys("dumped"),
            (std::vector<std::string>{"AlleKunden: Kunden(Nr) -> Alle Typen(Id) RESTRICT CASCADE",
                                      "OrteKunden: Kunden(Land,Plz) -> Orte(Land,Plz) CASCADE CASCADE"}));
  // Foreign key checks are back on after the load.
  const ProgramResult orphan =
      Server().Client({"dumped", "-e", "INSERT INTO Kunden (Nr, Land, Plz) VALUES (99, 'XX', '00000')"});
  EXPECT_NE(orphan.exitCode, 0);
}

// CREATE before INSERT in one export: the table of the result set with the
// keys list as its primary key, filled in strict mode without a warning.
// (Row 2's largest Double is left out: INSERT writes 15 digits, rounded
// past the largest double.)
TEST(CreateOutput, CreatesTheTableTheInsertStatementsFill) {
  TempDir dir;
  WriteMdb(kShop, dir.File("shop.mdb"));
  const ProgramResult r =
      RunTablorn({"--type=CREATE INSERT", "--table=alle", "--keys=Id", "--mod=2",
                  "--sql=SELECT * FROM [Alle Typen] WHERE Id <> 2", "--output=alle.sql", "shop.mdb"},
                 "C", dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  CreateDatabase("created");
  const ProgramResult load = Server().Load("created", dir.File("alle.sql"), "STRICT_ALL_TABLES");
  ASSERT_EQ(load.exitCode, 0) << load.err << ReadFile(dir.File("alle.sql"));
  EXPECT_EQ(load.out, "");
  EXPECT_EQ(Lines("created",
                  "SELECT CONCAT_WS(' ', COLUMN_NAME, COLUMN_TYPE, COLUMN_KEY) FROM information_schema.COLUMNS WHERE "
                  "TABLE_SCHEMA = 'created' AND TABLE_NAME = 'alle' ORDER BY ORDINAL_POSITION"),
            (std::vector<std::string>{"Id int(11) PRI", "Name varchar(80) ", "Klein tinyint(3) unsigned ",
                                      "Menge smallint(6) ", "Preis double ", "Wert double ", "Faktor double ",
                                      "Seit datetime(3) ", "Aktiv tinyint(1) ", "Notiz longtext ", "Bild longblob ",
                                      "Kennung longtext ", "Betrag longtext ", "Tag datetime(3) "}));
  EXPECT_EQ(Lines("created", "SELECT Id, Seit, HEX(Bild) FROM alle ORDER BY Id"),
            (std::vector<std::string>{"1\t2015-12-24 10:30:00.250\t414200435C6E", "5\t9999-12-31 23:59:59.000\t00",
                                      "9\tNULL\tNULL"}));
}

TEST(DumpOfMkmdbFile, AceFileAndTablesThatStayBehind) {
  TempDir dir;
  WriteMdb(kLarge, dir.File("large.mdb"));
  const LoadCounts counts = ExpectDumpLoads(dir.File("large.mdb"), dir.Path());
  EXPECT_EQ(counts.tables, 1u);
  EXPECT_EQ(counts.rows, 2u);
  EXPECT_EQ(Lines("dumped", "SHOW TABLES"), std::vector<std::string>{"Gross"});
  EXPECT_EQ(ServerIndexes("dumped", "Gross"), std::vector<std::string>{"PRIMARY unique (Id DESC)"});
  // Again, over the tables it made, and with an empty SQL mode, which the
  // script extends by NO_AUTO_VALUE_ON_ZERO.
  const ProgramResult again = Server().Load("dumped", dir.File("dump.sql"), "");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Lines("dumped", "SELECT COUNT(*) FROM Gross"), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace tablorn::test
