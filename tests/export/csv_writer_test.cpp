// The CSV writer in-process: quoting, NULL apart from empty, every value type, field lists and separators.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "export/csv_field.h"
#include "export/csv_options.h"
#include "export/export_settings.h"
#include "export/writer_test_support.h"
#include "support/memory_source.h"
#include "ulib/error.h"

namespace tablorn::test {
namespace {

using Lines = std::vector<std::string>;
using Adjust = std::function<void(ExportSettings&)>;

Lines Csv(
    MemorySource& source, const Adjust& adjust = [](ExportSettings&) {},
    const RegionalSettings& regional = RegionalSettings()) {
  ExportSettings settings = DefaultExportSettings();
  settings.pType = "CSV";
  adjust(settings);
  const ExportPlan plan = PlanExport(settings);
  CollectedLines out;
  TProgress progress;
  source.Open("S");
  for (const WriterRow* writer : plan.type.writers) writer->run({&source, plan, out, progress, regional, nullptr});
  EXPECT_TRUE(source.Eof());
  return out.lines;
}

std::string Field(std::string_view text, char separator = ',') {
  std::string out = "x";
  AppendCsvField(out, text, separator);
  EXPECT_EQ(out[0], 'x') << "a field only appends";
  return out.substr(1);
}

TEST(CsvField, QuotedWhenItHoldsWhatAReaderWouldSplitTrimOrTakeForNull) {
  const struct {
    const char* text;
    char separator;
    const char* field;
  } cases[] = {
      {"plain", ',', "plain"},
      {"M\xC3\xBCller \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", ',', "M\xC3\xBCller \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
      {"inner blank", ',', "inner blank"},
      {"", ',', "\"\""},
      {"a,b", ',', "\"a,b\""},
      {",", ',', "\",\""},
      {"a;b", ',', "a;b"},
      {"a;b", ';', "\"a;b\""},
      {"a,b", ';', "a,b"},
      {"a\tb", '\t', "\"a\tb\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"\"", ',', "\"\"\"\""},
      {"\"\"", ',', "\"\"\"\"\"\""},
      {"end\"", ',', "\"end\"\"\""},
      {"line 1\r\nline 2", ',', "\"line 1\r\nline 2\""},
      {"a\nb", ',', "\"a\nb\""},
      {"a\rb", ',', "\"a\rb\""},
      {" lead", ',', "\" lead\""},
      {"trail ", ',', "\"trail \""},
      {"\ttab", ',', "\"\ttab\""},
      {" ", ',', "\" \""},
      {"NULL", ',', "NULL"},
      {"'single'", ',', "'single'"},
      {"back\\slash", ',', "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.text, c.separator), c.field) << c.text;
}

TEST(CsvOptions, SeparatorAndDateFormTexts) {
  EXPECT_EQ(ParseCsvOptions(",", "iso"), (CsvOptions{',', false}));
  EXPECT_EQ(ParseCsvOptions(";", "ISO"), (CsvOptions{';', false}));
  EXPECT_EQ(ParseCsvOptions("\\t", "Locale"), (CsvOptions{'\t', true}));
  EXPECT_EQ(ParseCsvOptions("|", "locale"), (CsvOptions{'|', true}));
  EXPECT_EQ(ParseCsvOptions("\\", "iso"), (CsvOptions{'\\', false}));
  for (const char* bad : {"", ";;", "\"", "a", "7", " ", "\xC3\xA4", "tab", "\\n", "\\t;"}) {
    try {
      (void)ParseCsvOptions(bad, "iso");
      ADD_FAILURE() << "accepted separator " << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::kRunError);
      EXPECT_NE(std::string(e.what()).find("separator: \"" + std::string(bad) + "\""), std::string::npos) << e.what();
    }
  }
  for (const char* bad : {"", "isodate", "local", "de"}) {
    try {
      (void)ParseCsvOptions(",", bad);
      ADD_FAILURE() << "accepted dates " << bad;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("csvdates: \"" + std::string(bad) + "\""), std::string::npos) << e.what();
    }
  }
}

// One column of every kind a route delivers; rows of values, NULLs and
// values without content.
MemorySource EveryKind() {
  return MemorySource(
      {{"Id", ftInteger},
       {"Kunden Nr", ftString, 20},
       {"Preis", ftCurrency},
       {"Wert", ftFloat},
       {"Aktiv", ftBoolean},
       {"Seit", ftDateTime},
       {"Tag", ftDate},
       {"Zeit", ftTime},
       {"Bild", ftBlob},
       {"Gross", ftLargeint},
       {"Kennung", ftGuid, 38},
       {"Notiz", ftMemo}},
      {{"1", "M\xC3\xBCller, \"Max\"", "12.5", "0.1", "1", "2015-12-24 10:30:00", "1850-03-01", "23:59:59",
        std::string("\x00\xFF\x41", 3), "-9223372036854775807", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
        "Zeile 1\r\nZeile 2"},
       {"-2", "", "-0.0001", "-2.5E-7", "0", "2035-06-15 00:00:00", "2099-12-31", "00:00:00.500", "", "0", "", ""},
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0", std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       {"0", " x ", "", "", "0", "0100-01-01 12:00:00.123", "9999-12-31", "", "", "", "", "\t"}});
}

TEST(CsvWriterInProcess, EveryValueTypeNullAndEmpty) {
  MemorySource source = EveryKind();
  EXPECT_EQ(Csv(source),
            (Lines{
                // The names as the result has them, not made identifiers.
                "Id,Kunden Nr,Preis,Wert,Aktiv,Seit,Tag,Zeit,Bild,Gross,Kennung,Notiz",
                "1,\"M\xC3\xBCller, \"\"Max\"\"\",12.5,0.1,1,2015-12-24 10:30:00,1850-03-01,23:59:59,00FF41,"
                "-9223372036854775807,{6F9619FF-8B86-D011-B42D-00C04FC964FF},\"Zeile 1\r\nZeile 2\"",
                // Empty texts and binary values are "" and apart from NULL;
                // a date-and-time at midnight is the date alone.
                "-2,\"\",-0.0001,-2.5E-7,0,2035-06-15,2099-12-31,00:00:00.500,\"\",0,\"\",\"\"",
                ",,,,0,,,,,,,",
                // A value without content is present, like an empty text.
                "0,\" x \",\"\",\"\",0,0100-01-01 12:00:00.123,9999-12-31,\"\",\"\",\"\",\"\",\"\t\"",
            }));
}

TEST(CsvWriterInProcess, NumbersKeepTheirPointAndDatesFollowTheChosenForm) {
  RegionalSettings german;
  german.format.DecimalSeparator = ',';
  german.format.DateSeparator = ".";
  german.format.ShortDateFormat = "dd.mm.yyyy";
  german.format.LongTimeFormat = "hh:nn:ss";
  const auto source = [] {
    return MemorySource({{"Wert", ftFloat}, {"Seit", ftDateTime}, {"Tag", ftDate}, {"Zeit", ftTime}},
                        {{"1.5", "2015-12-24 10:30:00", "1850-03-01", "08:05:00"}});
  };
  MemorySource iso = source();
  EXPECT_EQ(Csv(
                iso, [](ExportSettings&) {}, german),
            (Lines{"Wert,Seit,Tag,Zeit", "1.5,2015-12-24 10:30:00,1850-03-01,08:05:00"}));
  MemorySource local = source();
  EXPECT_EQ(Csv(
                local, [](ExportSettings& s) { s.pCsvDates = "locale"; }, german),
            (Lines{"Wert,Seit,Tag,Zeit", "1.5,24.12.2015 10:30:00,01.03.1850,08:05:00"}));
  // A locale date that holds the separator is quoted.
  MemorySource slashes = source();
  EXPECT_EQ(Csv(slashes,
                [](ExportSettings& s) {
                  s.pCsvDates = "locale";
                  s.pSeparator = "/";
                }),
            (Lines{"Wert/Seit/Tag/Zeit", "1.5/\"12/24/15 10:30:00\"/\"3/1/1850\"/8:05:00"}));
}

TEST(CsvWriterInProcess, SeparatorsQuoteWhatHoldsThem) {
  const auto source = [] {
    return MemorySource({{"A;B", ftString, 9}, {"N", ftFloat}, {"I", ftInteger}, {"D", ftDateTime}},
                        {{"x,y", "-1.5", "-3", "2015-12-24 10:30:00"}, {"a\tb", "2", "4", std::nullopt}});
  };
  const struct {
    const char* separator;
    Lines lines;
  } cases[] = {
      {",", {"A;B,N,I,D", "\"x,y\",-1.5,-3,2015-12-24 10:30:00", "a\tb,2,4,"}},
      {";", {"\"A;B\";N;I;D", "x,y;-1.5;-3;2015-12-24 10:30:00", "a\tb;2;4;"}},
      {"\\t", {"A;B\tN\tI\tD", "x,y\t-1.5\t-3\t2015-12-24 10:30:00", "\"a\tb\"\t2\t4\t"}},
      {".", {"A;B.N.I.D", "x,y.\"-1.5\".-3.2015-12-24 10:30:00", "a\tb.2.4."}},
      {"-", {"A;B-N-I-D", "x,y-\"-1.5\"-\"-3\"-\"2015-12-24 10:30:00\"", "a\tb-2-4-"}},
      {":", {"A;B:N:I:D", "x,y:-1.5:-3:\"2015-12-24 10:30:00\"", "a\tb:2:4:"}},
  };
  for (const auto& c : cases) {
    MemorySource fresh = source();
    EXPECT_EQ(Csv(fresh, [&](ExportSettings& s) { s.pSeparator = c.separator; }), c.lines) << c.separator;
  }
}

MemorySource People() {
  return MemorySource({{"Id", ftInteger}, {"Name", ftString, 20}, {"Ort", ftString, 20}, {"Wide", ftWideMemo}},
                      {{"1", "Anna", "Bern", "w"}, {"2", std::nullopt, "Chur", "w"}, {"3", "", std::nullopt, "w"}});
}

TEST(CsvWriterInProcess, FieldListsProjectIdAndRowFilter) {
  const struct {
    Adjust adjust;
    Lines lines;
  } cases[] = {
      // The wide memo is never written, as in TAB.
      {[](ExportSettings&) {}, {"Id,Name,Ort", "1,Anna,Bern", "2,,Chur", "3,\"\","}},
      {[](ExportSettings& s) { s.pFields = "ort, ID"; }, {"Id,Ort", "1,Bern", "2,Chur", "3,"}},
      {[](ExportSettings& s) { s.pFields = "1,3-4"; }, {"Id,Ort", "1,Bern", "2,Chur", "3,"}},
      // Rejected rows leave no line; the filter reads columns not written.
      {[](ExportSettings& s) { s.pLength0 = "Name"; }, {"Id,Name,Ort", "1,Anna,Bern"}},
      {[](ExportSettings& s) {
         s.pFields = "Id";
         s.pLength0 = "Ort";
       },
       {"Id", "1", "2"}},
      {[](ExportSettings& s) {
         s.pProjId = "P 1,2";
         s.pFields = "Name";
       },
       {"PROJID,Name", "\"P 1,2\",Anna", "\"P 1,2\",", "\"P 1,2\",\"\""}},
      {[](ExportSettings& s) {
         s.pProjId = "7";
         s.pFields = "-";
       },
       {"PROJID", "7", "7", "7"}},
      // A line of one NULL field would be empty, which is no record.
      {[](ExportSettings& s) { s.pFields = "Name"; }, {"Name", "Anna", "\"\"", "\"\""}},
      // The type word in any letter case and beside others; HEAD changes nothing.
      {[](ExportSettings& s) {
         s.pType = "csv/head";
         s.pFields = "Id";
       },
       {"Id", "1", "2", "3"}},
      {[](ExportSettings& s) {
         s.pType = "TAB INSERT CSV";
         s.pFields = "Id";
       },
       {"Id", "1", "2", "3"}},
  };
  for (const auto& c : cases) {
    MemorySource people = People();
    EXPECT_EQ(Csv(people, c.adjust), c.lines) << c.lines[0];
  }
}

TEST(CsvWriterInProcess, HeaderNamesAreQuotedLikeValues) {
  MemorySource names({{"Name, first", ftString, 5},
                      {"\"q\"", ftInteger},
                      {" pad", ftInteger},
                      {"", ftInteger},
                      {"\xD0\x98\xD0\xBC\xD1\x8F", ftInteger}},
                     {});
  EXPECT_EQ(Csv(names), (Lines{"\"Name, first\",\"\"\"q\"\"\",\" pad\",\"\",\xD0\x98\xD0\xBC\xD1\x8F"}));
}

TEST(CsvWriterInProcess, ExportWithoutAColumnIsAnErrorBeforeAnyLine) {
  MemorySource people = People();
  CollectedLines out;
  TProgress progress;
  const RegionalSettings regional;
  ExportSettings settings = DefaultExportSettings();
  settings.pType = "CSV";
  settings.pFields = "Wide";
  const ExportPlan plan = PlanExport(settings);
  people.Open("S");
  try {
    plan.type.writers.at(0)->run({&people, plan, out, progress, regional, nullptr});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "No column to write into the CSV output: the field list \"Wide\" selects no column of the result that "
              "can be exported");
  }
  EXPECT_EQ(out.lines, Lines{});
}

}  // namespace
}  // namespace tablorn::test
