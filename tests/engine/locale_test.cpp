// Regional settings: date texts in the locale's short date order, decimal
// comma in number texts, thousands separator in Format.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine_tables.h"
#include "support/global_settings_guard.h"

namespace tablorn::engine::testing {
namespace {

TFormatSettings German() {
  TFormatSettings s;
  s.DecimalSeparator = ',';
  s.DateSeparator = ".";
  s.ShortDateFormat = "dd.MM.yyyy";
  s.LongTimeFormat = "hh:nn:ss";
  s.LongMonthNames[2] = "März";
  return s;
}

void CheckGerman(const EngineFixture& db);

TEST(Locale, GermanSettings) {
  const test::GlobalSettingsGuard scope(German());
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    CheckGerman(EngineFixture(kTables, backend));
  }
}

void CheckGerman(const EngineFixture& db) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"CStr(1.5)", "1,5"}, {"1.5 & ''", "1,5"}, {"Str(1.5)", " 1.5"}, {"CDbl('1,5') * 2", "3"},
      {"Val('1,5')", "1"}, {"IsNumeric('1.234,5')", "True"}, {"Format(1234.5, '#,##0.00')", "1.234,50"},
      {"CStr(#12/24/2015#)", "24.12.2015"}, {"CStr(#12/24/2015 9:05#)", "24.12.2015 09:05:00"},
      {"Format(#2/1/2024#, 'dd/mm/yyyy')", "01.02.2024"}, {"IsDate('31.12.2024')", "True"},
      {"CDate('1.2.2024')", "2024-02-01"}, {"CDate('5. März 2024')", "2024-03-05"},
      {"Format(#3/5/2024#, 'd. mmmm yyyy')", "5. März 2024"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(db.Evaluate(expression), expected) << expression;
  for (const char* sql : {"SELECT id FROM table3 WHERE timestamp > '16.12.2026'",
                          "SELECT id FROM table3 WHERE timestamp > \"2026-12-16\""}) {
    EXPECT_EQ(db.Run(sql).rows, std::vector<std::string>{"2"}) << sql;
  }
}

}  // namespace
}  // namespace tablorn::engine::testing
