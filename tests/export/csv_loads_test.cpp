// The built program's CSV of an mkmdb file, read back by Python's csv module and by MariaDB's LOAD DATA.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/csv_field.h"
#include "export_test_support.h"
#include "support/mariadb_server.h"

namespace tablorn::test {
namespace {

// Accented, Cyrillic, CJK and non-BMP text, commas, semicolons, quotes, CR
// LF, lone LF and CR, a backslash, blanks at both ends, NULLs, an empty
// text, dates before 1900 and after 2029, money, Yes/No, binary data.
const char* const kKunden =
    "#table Kunden\n"
    "Id:Long\tName:Text(60)\tNotiz:Memo\tPreis:Currency\tWert:Double\tMenge:Integer\tSeit:DateTime\t"
    "Aktiv:YesNo\tBild:OLE\tBetrag:Decimal(12,2)\n"
    "1\tM\xC3\xBCller, Anna\tEr sagte \"Hallo\",\\r\\ndann C:\\\\neu\t12.5\t0.1\t-5\t1850-03-01\tyes\t00FF27\t"
    "123.45\n"
    "2\t\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \"\xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F\" "
    "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\t"
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\nzweite Zeile; dritte\t-0.0001\t-2.5e-07\t32767\t2035-06-15 14:30:05\t"
    "no\t41\t-0.01\n"
    "3\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\tno\t\\N\t\\N\n"
    "4\t\t\t1234567.8901\t1e+20\t0\t1899-12-30 10:30:00\tyes\t\\N\t0.50\n"
    "5\t Blanks, both sides \t\"Zitat\" am Anfang\\rCR allein \xF0\x9F\x98\x80\t0\t1.5\t-32768\t"
    "2099-12-31 23:59:59\tno\t\\N\t9999999999.99\n";

const std::string kTypes = "int,text,text,decimal,float,int,datetime,bool,hex,decimal";

// What Python's csv module reads (read_csv.py): the header's names, then
// the description's values, texts as the hexadecimal digits of their bytes.
// NULL and the empty text both read as an empty text column; in the other
// columns an empty field is NULL.
std::string ExpectedPython() {
  std::string header;
  for (const char* name : {"Id", "Name", "Notiz", "Preis", "Wert", "Menge", "Seit", "Aktiv", "Bild", "Betrag"}) {
    header += (header.empty() ? "" : "\t") + Hex(name);
  }
  return header + "\n" + "1\t" + Hex("M\xC3\xBCller, Anna") + "\t" + Hex("Er sagte \"Hallo\",\r\ndann C:\\neu") +
         "\t12.5\t0.1\t-5\t1850-03-01\t1\t00FF27\t123.45\n" + "2\t" +
         Hex("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \"\xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F\" "
             "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2") +
         "\t" + Hex("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\nzweite Zeile; dritte") +
         "\t-0.0001\t-2.5e-07\t32767\t2035-06-15 14:30:05\t0\t41\t-0.01\n" +
         "3\t\t\tNULL\tNULL\tNULL\tNULL\t0\tNULL\tNULL\n" +
         "4\t\t\t1234567.8901\t1e+20\t0\t1899-12-30 10:30:00\t1\tNULL\t0.50\n" + "5\t" + Hex(" Blanks, both sides ") +
         "\t" + Hex("\"Zitat\" am Anfang\rCR allein \xF0\x9F\x98\x80") +
         "\t0\t1.5\t-32768\t2099-12-31 23:59:59\t0\tNULL\t9999999999.99\n";
}

class CsvLoads : public ::testing::Test {
 protected:
  void SetUp() override { WriteMdb(kKunden, dir_.File("kunden.mdb")); }

  // The export into kunden.csv under a locale with a decimal comma.
  ProgramResult Export(std::vector<std::string> args) {
    args.insert(args.end(), {"--sql=SELECT * FROM Kunden ORDER BY Id", "--output=kunden.csv", "kunden.mdb"});
    return RunTablorn(args, "de_DE.UTF-8", dir_.Path());
  }

  ProgramResult ReadWithPython(const std::string& separator) const {
    return RunProgram("/usr/bin/python3", {TABLORN_CSV_READER, dir_.File("kunden.csv"), separator, kTypes});
  }

  TempDir dir_;
};

TEST_F(CsvLoads, PythonsCsvModuleReadsEveryValueBack) {
  const ProgramResult exported = Export({"--type=CSV"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const ProgramResult read = ReadWithPython(",");
  ASSERT_EQ(read.exitCode, 0) << read.err << ReadFile(dir_.File("kunden.csv"));
  EXPECT_EQ(read.out, ExpectedPython());

  // What the csv module cannot tell: NULL is an empty field, the empty text
  // a pair of quotes.
  EXPECT_NE(ReadFile(dir_.File("kunden.csv"))
                .find("\r\n3,,,,,,,0,,\r\n4,\"\",\"\",1234567.8901,1E20,0,1899-12-30 10:30:00,1,,0.50\r\n"),
            std::string::npos)
      << ReadFile(dir_.File("kunden.csv"));
}

TEST_F(CsvLoads, SeparatorAndTypeFromAConfigurationFile) {
  WriteFile(dir_.File("kunden.ini"),
            "[Settings]\r\nFile=kunden.mdb\r\nType=csv\r\nSeparator=;\r\nOutput=kunden.csv\r\n"
            "[Kunden]\r\nSql=SELECT * FROM Kunden ORDER BY Id\r\n");
  const ProgramResult exported = RunTablorn({"--config=kunden.ini"}, "de_DE.UTF-8", dir_.Path());
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const ProgramResult read = ReadWithPython(";");
  ASSERT_EQ(read.exitCode, 0) << read.err << ReadFile(dir_.File("kunden.csv"));
  EXPECT_EQ(read.out, ExpectedPython());
  // The comma no longer needs quotes, the semicolon does.
  const std::string start = "Id;Name;Notiz;Preis;Wert;Menge;Seit;Aktiv;Bild;Betrag\r\n1;M\xC3\xBCller, Anna;";
  EXPECT_EQ(ReadFile(dir_.File("kunden.csv")).substr(0, start.size()), start);
}

TEST_F(CsvLoads, LocaleDatesOnRequest) {
  const ProgramResult exported = Export({"--type=CSV", "--csvdates=locale", "--fields=Id,Seit", "--separator=\\t"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(ReadFile(dir_.File("kunden.csv")),
            "Id\tSeit\r\n1\t01.03.1850\r\n2\t15.06.2035 14:30:05\r\n3\t\r\n4\t30.12.1899 10:30:00\r\n"
            "5\t31.12.2099 23:59:59\r\n");
}

TEST_F(CsvLoads, BadOptionValueEndsTheRunBeforeAnythingIsWritten) {
  WriteFile(dir_.File("kunden.csv"), "previous\r\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--type=CSV", "--separator=;;"},
       "Option separator: \";;\" cannot separate CSV fields: give one punctuation character other than the "
       "double quote (such as ; or |), or \\t for TAB"},
      {{"--type=CSV", "--separator=\""},
       "Option separator: \"\"\" cannot separate CSV fields: give one punctuation character other than the "
       "double quote (such as ; or |), or \\t for TAB"},
      {{"--type=CSV", "--csvdates=german"},
       "Option csvdates: \"german\" is no date form of the CSV output: give iso or locale"},
      // Other writers' option values too.
      {{"--type=INSERT", "--table=k", "--names=originals"},
       "Option names: \"originals\" is no rule for column names: give identifier or original"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = Export(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(ErrLines(r).empty());
    EXPECT_EQ(ErrLines(r).back(), c.message);
    EXPECT_EQ(ReadFile(dir_.File("kunden.csv")), "previous\r\n");
  }
}

TEST(CsvFieldRoundTrip, PythonsCsvModuleReadsEveryTextBackUnderEverySeparator) {
  // Short texts of the characters that matter to quoting, in every position.
  const std::vector<std::string> pieces = {",",    ";", "\t", "|",        "\"", "\r", "\n",
                                           "\r\n", " ", "a",  "\xC3\xA9", "\\", "'"};
  std::mt19937 random(20261219);
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 7); n > 0; --n) text += pieces[random() % pieces.size()];
    texts.push_back(text);
  }
  TempDir dir;
  for (const char separator : {',', ';', '\t', '|'}) {
    // Three texts and a fixed last field per record, after a header.
    std::string csv = std::string("a") + separator + "b" + separator + "c" + separator + "end\r\n";
    std::string expected = Hex("a") + "\t" + Hex("b") + "\t" + Hex("c") + "\t" + Hex("end") + "\n";
    for (size_t i = 0; i + 3 <= texts.size(); i += 3) {
      for (size_t k = i; k < i + 3; ++k) {
        AppendCsvField(csv, texts[k], separator);
        csv += separator;
        expected += Hex(texts[k]) + "\t";
      }
      csv += "end\r\n";
      expected += Hex("end") + "\n";
    }
    WriteFile(dir.File("texts.csv"), csv);
    const ProgramResult read = RunProgram("/usr/bin/python3", {TABLORN_CSV_READER, dir.File("texts.csv"),
                                                               std::string(1, separator), "text,text,text,text"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.out == expected) << "separator " << separator;
  }
}

// The statement the README gives: ESCAPED BY '' because CSV has no escape
// character (MariaDB would read C:\neu as "C:", a line feed and "eu");
// NULLIF for the columns that never hold an empty text, whose empty field
// is NULL.
const char* const kLoad =
    "SET sql_mode = 'STRICT_ALL_TABLES';"
    "LOAD DATA LOCAL INFILE '%s' INTO TABLE kunden CHARACTER SET utf8mb4 "
    "FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"' ESCAPED BY '' LINES TERMINATED BY '\\r\\n' "
    "IGNORE 1 LINES (Id, Name, Notiz, @preis, @wert, @menge, @seit, Aktiv, @bild, @betrag) "
    "SET Preis = NULLIF(@preis, ''), Wert = NULLIF(@wert, ''), Menge = NULLIF(@menge, ''), "
    "Seit = NULLIF(@seit, ''), Bild = UNHEX(NULLIF(@bild, '')), Betrag = NULLIF(@betrag, '');"
    "SHOW WARNINGS;";

TEST_F(CsvLoads, MariaDbLoadsEveryValueInStrictMode) {
  const ProgramResult exported = Export({"--type=CSV"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  CreateDatabase("csv");
  const MariaDb& server = Server();
  const ProgramResult create = server.Client(
      {"csv", "-e",
       "CREATE TABLE kunden (Id INT PRIMARY KEY, Name VARCHAR(60), Notiz TEXT, Preis DECIMAL(19,4), Wert DOUBLE, "
       "Menge SMALLINT, Seit DATETIME, Aktiv BOOLEAN, Bild BLOB, Betrag DECIMAL(12,2)) CHARACTER SET utf8mb4"});
  ASSERT_EQ(create.exitCode, 0) << create.err;
  std::string load = kLoad;
  load.replace(load.find("%s"), 2, dir_.File("kunden.csv"));
  // LOAD DATA LOCAL turns strict mode's errors into warnings: none may come.
  const ProgramResult loaded = server.Client({"csv", "-e", load});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_EQ(loaded.out, "");

  const ProgramResult rows =
      server.Client({"csv", "-e",
                     "SELECT Id, HEX(Name), HEX(Notiz), Preis, Wert, Menge, Seit, Aktiv, HEX(Bild), Betrag FROM kunden "
                     "ORDER BY Id"});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  // The description's values; MariaDB reads a NULL text as the empty text,
  // an empty field being an empty string to it whether quoted or not.
  EXPECT_EQ(rows.out, "1\t" + Hex("M\xC3\xBCller, Anna") + "\t" + Hex("Er sagte \"Hallo\",\r\ndann C:\\neu") +
                          "\t12.5000\t0.1\t-5\t1850-03-01 00:00:00\t1\t00FF27\t123.45\n" + "2\t" +
                          Hex("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \"\xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F\" "
                              "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2") +
                          "\t" + Hex("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\nzweite Zeile; dritte") +
                          "\t-0.0001\t-0.00000025\t32767\t2035-06-15 14:30:05\t0\t41\t-0.01\n" +
                          "3\t\t\tNULL\tNULL\tNULL\tNULL\t0\tNULL\tNULL\n" +
                          "4\t\t\t1234567.8901\t1e20\t0\t1899-12-30 10:30:00\t1\tNULL\t0.50\n" + "5\t" +
                          Hex(" Blanks, both sides ") + "\t" + Hex("\"Zitat\" am Anfang\rCR allein \xF0\x9F\x98\x80") +
                          "\t0.0000\t1.5\t-32768\t2099-12-31 23:59:59\t0\tNULL\t9999999999.99\n");
}

}  // namespace
}  // namespace tablorn::test
