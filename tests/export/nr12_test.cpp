#include "export/nr12.h"

#include <gtest/gtest.h>

namespace tablorn {
namespace {

TEST(ShortenNr12, KeepsTwelveIdentifierCharacters) {
  const struct {
    const char* text;
    const char* shortened;
  } cases[] = {
      {"AB-1234", "AB1234"},
      {"123456", ""},
      {"Model X 200 Turbo", "ModelTurbo"},
      {"Supercalifragilistic", "lifragilisti"},
      {"Supercalifra", "Supercalifra"},         // exactly 12: unchanged
      {"Short Abcdefghijklm", "Abcdefghijkl"},  // last word of 13: its first 12
      {"First Abcdefghijkl", "Abcdefghijkl"},   // last word of exactly 12: all of it
      {"Abcdefghijklmn 2024", "Abcdefhijklm"},  // last word without letters
      {"Abcdefg 2024", "Abcdefg2024"},          // short enough as a whole
      {"Abc-defgh ijk 99", "Abcdefbcdefg"},     // no last word: first word's windows
      {"\xC3\x84nderung des Vertrags", "AndeVertrags"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenNr12(c.text, CodePage{}), c.shortened) << c.text;
}

}  // namespace
}  // namespace tablorn
