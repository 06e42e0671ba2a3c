// The SQL text of single values, as the INSERT writer puts them in tuples.
#include "export/quote_field.h"

#include <gtest/gtest.h>

#include "export/export_settings.h"
#include "export/writer_test_support.h"
#include "format/format_settings.h"
#include "support/memory_source.h"
#include "support/global_settings_guard.h"

namespace tablorn::test {
namespace {

struct Case {
  TFieldType kind;
  MemoryValue value;
  const char* lists;  // the column is named in pNull ("n"), pBools ("b"), pNr12 ("r")
  std::string sql;
};

std::string Quote(const Case& c) {
  MemorySource source({{"Col", c.kind, 40}}, {{c.value}});
  source.Open("S");
  ExportSettings settings = DefaultExportSettings();
  const std::string lists = c.lists;
  if (lists.find('n') != std::string::npos) settings.pNull = "Col";
  if (lists.find('b') != std::string::npos) settings.pBools = "1";
  if (lists.find('r') != std::string::npos) settings.pNr12 = "COL";
  return QuoteField(source.Fields(0), settings);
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
      {ftBoolean, "1", "", "\"True\""},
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
      {ftString, "0042", "", "0042"},
      {ftString, "-.", "", "\"-.\""},
      // Backslashes and NUL bytes load unchanged.
      {ftMemo, "C:\\new", "", "\"C:\\\\new\""},
      {ftMemo, std::string("a\0b", 3), "", "\"a\\0b\""},
      // Binary values keep every byte.
      {ftBlob, std::string("\0\r\n\"", 4), "", "0x000D0A22"},
      {ftVarBytes, "", "", "\"\""},
      {ftDateTime, "2015-12-24 10:30:00", "", "\"12/24/15 10:30:00\""},
      {ftString, "Model X 200 Turbo", "r", "\"ModelTurbo\""},
      {ftString, "123456", "r", "\"\""},
      // The numeric rule comes before the shortening.
      {ftLargeint, "1234567890123", "r", "1234567890123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quote(c), c.sql) << (c.value ? *c.value : "NULL") << " lists " << c.lists;
  }
}

TEST(QuoteField, NumbersUseThePointWhateverTheLocale) {
  GlobalSettingsGuard guard;
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  SetFormatSettings(comma);
  EXPECT_EQ(Quote({ftFloat, "1.5", "", ""}), "1.5");
  EXPECT_EQ(Quote({ftCurrency, "-1.5E-7", "", ""}), "-1.5E-7");
}

}  // namespace
}  // namespace tablorn::test
