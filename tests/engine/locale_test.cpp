// Regional settings: date texts in the locale's short date order, decimal
// comma in number texts, thousands separator in Format.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine_tables.h"

namespace tablorn::engine::testing {
namespace {

// The Latin-1 bytes of a UTF-8 text of that repertoire.
std::string Latin1(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80 || i + 1 == utf8.size()) {
      out += utf8[i];
    } else {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    }
  }
  return out;
}

std::string Same(std::string_view text) { return std::string(text); }

TFormatSettings German(std::string (*encode)(std::string_view)) {
  TFormatSettings s;
  s.DecimalSeparator = ',';
  s.DateSeparator = ".";
  s.ShortDateFormat = "dd.MM.yyyy";
  s.LongTimeFormat = "hh:nn:ss";
  s.LongMonthNames[2] = encode("März");
  return s;
}

// Statements and expected texts are written in UTF-8 and run in the
// fixture's character set through `encode`.
void CheckGerman(const EngineFixture& db, std::string (*encode)(std::string_view));

TEST(Locale, GermanSettings) {
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    CheckGerman(EngineFixture(kTables, backend, RegionalSettings{German(Same), CodePage{}}), Same);
  }
}

// The settings' texts in a single-byte code page: the engine reads and
// writes them in UTF-8 inside SQLite and in Latin-1 outside.
TEST(Locale, GermanSettingsInASingleByteCodePage) {
  const RegionalSettings latin1{German(Latin1), CodePage{TextMode::SingleByte, "ISO-8859-1"}};
  CheckGerman(EngineFixture(kTables, Backend::kAccessFile, latin1), Latin1);
}

void CheckGerman(const EngineFixture& db, std::string (*encode)(std::string_view)) {
  // clang-format off
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"CStr(1.5)", "1,5"}, {"1.5 & ''", "1,5"}, {"Str(1.5)", " 1.5"}, {"CDbl('1,5') * 2", "3"},
      {"Val('1,5')", "1"}, {"IsNumeric('1.234,5')", "True"}, {"Format(1234.5, '#,##0.00')", "1.234,50"},
      {"CStr(#12/24/2015#)", "24.12.2015"}, {"CStr(#12/24/2015 9:05#)", "24.12.2015 09:05:00"},
      {"Format(#2/1/2024#, 'dd/mm/yyyy')", "01.02.2024"}, {"IsDate('31.12.2024')", "True"},
      {"CDate('1.2.2024')", "2024-02-01"}, {"CDate('5. März 2024')", "2024-03-05"},
      {"Format(#3/5/2024#, 'd. mmmm yyyy')", "5. März 2024"}, {"CDate(#5 März 2024#)", "2024-03-05"},
  };
  // clang-format on
  for (const auto& [expression, expected] : cases) {
    EXPECT_EQ(db.Evaluate(encode(expression)), encode(expected)) << expression;
  }
  for (const char* sql : {"SELECT id FROM table3 WHERE timestamp > '16.12.2026'",
                          "SELECT id FROM table3 WHERE timestamp > \"2026-12-16\"",
                          "SELECT id FROM table3 WHERE timestamp > '16.12.2026' AND timestamp < '1. März 2027'"}) {
    EXPECT_EQ(db.Run(encode(sql)).rows, std::vector<std::string>{"2"}) << sql;
  }
}

}  // namespace
}  // namespace tablorn::engine::testing
