// The TAB text of a date column's values: the short date, and the time too
// where a value has one.
#include <gtest/gtest.h>

#include "export/locale_text.h"
#include "format/regional_settings.h"
#include "support/field_text.h"
#include "support/memory_source.h"

namespace tablorn::testing {
namespace {

TEST(DateColumnText, ShortDateKeepsATimeTheValueHas) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"2006-03-22", "3/22/06"},
      {"2006-03-22 16:02:28", "3/22/06 16:02:28"},
      {"2006-03-22 00:00:01", "3/22/06 0:00:01"},
      {"1898-01-05 12:00:00", "1/5/1898 12:00:00"},
      {"1899-12-30", "12/30/1899"},
  };
  for (const auto& c : cases) {
    test::MemorySource source({{"D", ftDate, 0}}, {{c.value}});
    source.Open("");
    EXPECT_EQ(test::TextOf(source.Fields(0)), c.text) << c.value;
  }
}

}  // namespace
}  // namespace tablorn::testing
