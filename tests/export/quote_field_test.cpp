// The SQL text of single values, as the INSERT writer puts them in tuples.
#include "export/quote_field.h"

#include <gtest/gtest.h>

#include "export/export_settings.h"
#include "export/writer_test_support.h"
#include "format/regional_settings.h"
#include "support/memory_source.h"

namespace tablorn::test {
namespace {

struct Case {
  TFieldType kind;
  MemoryValue value;
  const char* lists;  // the column is named in pNull ("n"), pBools ("b"), pNr12 ("r")
  std::string sql;
};

std::string Quote(const Case& c, const RegionalSettings& regional = RegionalSettings{}) {
  MemorySource source({{"Col", c.kind, 40}}, {{c.value}});
  source.Open("S");
  ExportSettings settings = DefaultExportSettings();
  const std::string lists = c.lists;
  if (lists.find('n') != std::string::npos) settings.pNull = "Col";
  if (lists.find('b') != std::string::npos) settings.pBools = "1";
  if (lists.find('r') != std::string::npos) settings.pNr12 = "COL";
  return QuoteField(source.Fields(0), settings, regional);
}

TEST(QuoteField, ValuesByKindAndList) {
  const Case cases[] = {
      {ftString, std::nullopt, "", "NULL"},
      {ftInteger, std::nullopt, "b", "NULL"},
      {ftString, "", "n", "NULL"},
      {ftString, " \t ", "n", "NULL"},
      // An empty text would leave an empty slot in the tuple.
      {ftString, "", "", "\"\""},
      {ftBoolean, "1", "b", "1"},
      {ftBoolean, "0", "b", "0"},
      // Yes/No as MySQL's truth literals unless listed.
      {ftBoolean, "1", "", "TRUE"},
      {ftBoolean, "0", "", "FALSE"},
      {ftBoolean, "1", "n", "TRUE"},
      {ftString, "False", "b", "0"},
      {ftString, "true", "b", "\"true\""},
      {ftInteger, "-12", "", "-12"},
      {ftFloat, "2.5E20", "", "2.5E20"},
      {ftString, "abc", "", "\"abc\""},
      {ftString, " abc ", "", "\"abc\""},
      {ftString, "\"quoted\"", "", "\"quoted\""},
      {ftString, "Anna \"A\"", "", "'Anna \\\"A\\\"'"},
      {ftString, "it's", "", "\"it's\""},
      {ftString, "a\tb\r\nc", "", "\"a\\tb\\nc\""},
      {ftString, "-.", "", "\"-.\""},
      // Backslashes and NUL bytes load unchanged.
      {ftMemo, "C:\\new", "", "\"C:\\\\new\""},
      {ftMemo, std::string("a\0b", 3), "", "\"a\\0b\""},
      // Binary values keep every byte.
      {ftBlob, std::string("\0\r\n\"", 4), "", "0x000D0A22"},
      {ftVarBytes, "", "", "\"\""},
      {ftString, "Model X 200 Turbo", "r", "\"ModelTurbo\""},
      {ftString, "123456", "r", "\"\""},
      // The numeric rule comes before the shortening.
      {ftLargeint, "1234567890123", "r", "1234567890123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quote(c), c.sql) << (c.value ? *c.value : "NULL") << " lists " << c.lists;
  }
}

TEST(QuoteField, TextKindsAreAlwaysStringLiterals) {
  // Digits in a text column keep their leading zeros; only numeric kinds
  // are bare.
  const TFieldType textKinds[] = {ftString, ftMemo, ftFixedChar, ftWideString, ftFixedWideChar, ftGuid};
  const struct {
    const char* text;
    const char* sql;
  } values[] = {
      {"01307", "\"01307\""}, {"007", "\"007\""},       {"-12.5", "\"-12.5\""}, {".5", "\".5\""},
      {" 42 ", "\"42\""},     {"\"0042\"", "\"0042\""}, {"'9'", "\"9\""},       {"", "\"\""},
  };
  for (TFieldType kind : textKinds) {
    for (const auto& v : values) EXPECT_EQ(Quote({kind, v.text, "", ""}), v.sql) << v.text << " kind " << kind;
  }
  // The numeric kinds, a listed boolean and NULL stay as they were.
  EXPECT_EQ(Quote({ftInteger, "7", "", ""}), "7");
  EXPECT_EQ(Quote({ftLargeint, "-1", "", ""}), "-1");
  EXPECT_EQ(Quote({ftString, "True", "b", ""}), "1");
  EXPECT_EQ(Quote({ftString, std::nullopt, "", ""}), "NULL");
  EXPECT_EQ(Quote({ftString, "", "n", ""}), "NULL");
}

TEST(QuoteField, DatesAreMySqlLiteralsWhateverTheLocale) {
  const struct {
    TFieldType kind;
    const char* value;
    const char* sql;
  } cases[] = {
      {ftDateTime, "2015-12-24 10:30:00", "'2015-12-24 10:30:00'"},
      // A midnight time is left out, as in the text form.
      {ftDateTime, "2015-01-03", "'2015-01-03'"},
      {ftDateTime, "2000-01-01 00:00:01", "'2000-01-01 00:00:01'"},
      {ftDateTime, "1850-03-01 23:59:59", "'1850-03-01 23:59:59'"},
      {ftDateTime, "1899-12-30", "'1899-12-30'"},
      {ftDateTime, "0100-01-01", "'0100-01-01'"},
      {ftDateTime, "9999-12-31 23:59:59", "'9999-12-31 23:59:59'"},
      // Milliseconds where the value has them, also at midnight.
      {ftDateTime, "2015-12-24 10:30:00.250", "'2015-12-24 10:30:00.250'"},
      {ftDateTime, "2015-12-24 00:00:00.005", "'2015-12-24 00:00:00.005'"},
      {ftDate, "1850-03-01", "'1850-03-01'"},
      {ftDate, "2038-01-19", "'2038-01-19'"},
      // A date column's value with a time keeps it (Access stores it; a
      // "Short Date" format only hides it in a form).
      {ftDate, "2006-03-22 16:02:28", "'2006-03-22 16:02:28'"},
      {ftDate, "1850-03-01 00:00:01", "'1850-03-01 00:00:01'"},
      {ftTime, "00:00:00", "'00:00:00'"},
      {ftTime, "7:05:09", "'07:05:09'"},
      {ftTime, "23:59:59.999", "'23:59:59.999'"},
  };
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.DateSeparator = '.';
  german.ShortDateFormat = "dd.MM.yyyy";
  for (const TFormatSettings& settings : {TFormatSettings(), german}) {
    for (const auto& c : cases) {
      EXPECT_EQ(Quote({c.kind, c.value, "b", "r"}, RegionalSettings{settings, CodePage{}}), c.sql) << c.value;
    }
  }
}

TEST(QuoteField, NumbersUseThePointWhateverTheLocale) {
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  const RegionalSettings regional{comma, CodePage{}};
  EXPECT_EQ(Quote({ftFloat, "1.5", "", ""}, regional), "1.5");
  EXPECT_EQ(Quote({ftCurrency, "-1.5E-7", "", ""}, regional), "-1.5E-7");
  EXPECT_EQ(Quote({ftLargeint, "-9223372036854775808", "", ""}, regional), "-9223372036854775808");
}

}  // namespace
}  // namespace tablorn::test
