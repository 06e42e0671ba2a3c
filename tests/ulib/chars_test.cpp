#include "ulib/chars.h"

#include <gtest/gtest.h>

#include <string>

namespace tablorn {
namespace {

TEST(Utf8CharLen, WholeSequencesAndStrayBytes) {
  struct Case {
    std::string text;
    size_t len;
  };
  const Case cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},          // é
      {"\xE2\x82\xAC", 3},      // €
      {"\xF0\x9F\x98\x80", 4},  // emoji
      {"\xC3", 1},              // cut short
      {"\xE2\x82", 1},          // cut short
      {"\xE2\x80\"", 1},        // a quote is no continuation byte
      {"\xC0\xA2", 1},          // overlong form of a double quote
      {"\xE0\x80\xA2", 1},      // overlong
      {"\xED\xA0\x80", 1},      // surrogate
      {"\xF4\x90\x80\x80", 1},  // above U+10FFFF
      {"\x93", 1},              // Windows-1252 quote byte, not UTF-8
      {"\xA9", 1},              // lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CharLen(c.text, 0), c.len) << c.text;
}

TEST(CharClass, Windows1252RepertoireAndTheRest) {
  struct Case {
    std::string ch;
    unsigned char cls;
  };
  const Case cases[] = {
      {"A", 'A'},
      {"\xC3\xA9", 233},                      // é
      {"\xE2\x82\xAC", 128},                  // €
      {"\xE2\x80\x9C", 147},                  // “
      {"\xE2\x80\x9D", 148},                  // ”
      {"\xC5\xB8", 159},                      // Ÿ
      {"\xC4\x80", kOtherCharClass},          // Ā, not in the repertoire
      {"\xF0\x9F\x98\x80", kOtherCharClass},  // emoji
      {"\xE9", kOtherCharClass},              // invalid byte
  };
  for (const Case& c : cases) EXPECT_EQ(CharClass(c.ch, true), c.cls) << c.ch;
  EXPECT_EQ(CharClass("\xE9", false), 0xE9);
}

TEST(CharCount, CountsCharactersNotBytes) {
  EXPECT_EQ(CharCount("a\xC3\xA9\xF0\x9F\x98\x80\xE9", true), 4u);
  EXPECT_EQ(CharCount("a\xC3\xA9\xF0\x9F\x98\x80\xE9", false), 8u);
  EXPECT_EQ(CharPrefixLen("\xE2\x82\xAC\xE2\x82\xAC", 1, true), 3u);
  EXPECT_EQ(CharPrefixLen("ab", 5, true), 2u);
}

}  // namespace
}  // namespace tablorn
