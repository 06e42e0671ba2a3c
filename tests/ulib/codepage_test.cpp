/*
 * Switches the process locale through a list of names, checks the text mode CodePageFromLocale
 * derives from each, then restores the locale.
 */
#include "ulib/codepage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tablorn {
namespace {

// The mode each locale's character set gives; locales missing on the
// machine are skipped.
TEST(CodePageFromLocale, ModeFollowsTheCharacterSet) {
  struct Case {
    const char* locale;
    TextMode mode;
  };
  const Case cases[] = {
      {"C", TextMode::Utf8},
      {"C.UTF-8", TextMode::Utf8},
      {"de_DE.UTF-8", TextMode::Utf8},
      {"de_DE.ISO-8859-1", TextMode::SingleByte},
      {"de_DE.CP1252", TextMode::SingleByte},
  };
  // Copied at once, since later setlocale calls may overwrite the returned string.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  int tried = 0;
  for (const Case& c : cases) {
    if (std::setlocale(LC_ALL, c.locale) == nullptr) continue;
    ++tried;
    EXPECT_EQ(CodePageFromLocale().mode, c.mode) << c.locale;
  }
  std::setlocale(LC_ALL, saved.c_str());
  // The plain C locale exists everywhere, so one tried locale says nothing about the others.
  if (tried < 2) GTEST_SKIP() << "test locales are not generated";
}

}  // namespace
}  // namespace tablorn
