// The Access text collation: the comparison with its shortcuts (shared
// prefixes skipped, keys cached per character) against the plain definition.
#include "engine/text_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utf8.h"

namespace tablorn::engine::detail {
namespace {

// The definition, character by character from the start: the first
// difference of the case-and-accent-free keys decides, else the first
// difference of the lower-case keys.
int Reference(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  int secondary = 0;
  while (i < a.size() && j < b.size()) {
    const CharKey ka = KeyOf(NextCodePoint(a, i));
    const CharKey kb = KeyOf(NextCodePoint(b, j));
    if (ka.primary != kb.primary) return ka.primary < kb.primary ? -1 : 1;
    if (secondary == 0 && ka.secondary != kb.secondary) secondary = ka.secondary < kb.secondary ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return secondary;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// Accents, ß, the Turkish i, digits, case, scripts beyond Latin, characters
// beyond the BMP, and broken UTF-8 (stray continuation and lead bytes,
// overlong forms, surrogates, code points past U+10FFFF, cut sequences).
const std::vector<std::string> kPieces = {
    "",
    "a",
    "A",
    "b",
    "z",
    "ab",
    "aB",
    "abc",
    "é",
    "É",
    "e",
    "E",
    "è",
    "ê",
    "ée",
    "eé",
    "ß",
    "ss",
    "SS",
    "ẞ",
    "i",
    "I",
    "İ",
    "ı",
    "İstanbul",
    "istanbul",
    "ISTANBUL",
    "0",
    "9",
    "10",
    "a1",
    "a01",
    " ",
    "-",
    "_",
    "~",
    "Müller",
    "MÜLLER",
    "Muller",
    "Mueller",
    "Москва",
    "МОСКВА",
    "москва",
    "東京",
    "东京",
    "서울",
    "Ærøskøbing",
    "aerø",
    "Łódź",
    "łódź",
    "Crème",
    "CRÈME",
    "€",
    "😀",
    "😀a",
    "a😀",
    "𝐀",
    "𝐚",
    "\xff",
    "\xc3",
    "a\xc3",
    "\xc3\xa9",
    "\x80",
    "\xe2\x80",
    "\xed\xa0\x80",
    "\xf4\x90\x80\x80",
    "\xc0\xaf",
    "\xef\xbf\xbf",
    std::string("\0", 1),
    std::string("a\0b", 3),
    "Ǆ",
    "ǅ",
    "ǆ",
    "ﬀ",
    "ff",
    "Ω",
    "ω",
    "Ω",
};

std::vector<std::string> Texts() {
  std::vector<std::string> texts = kPieces;
  // Shared prefixes of every kind, ending inside and after multi-byte
  // characters, and texts that only differ after eight or more equal bytes.
  for (const std::string& p : kPieces) {
    for (const char* q : {"", "a", "A", "é", "É", "\xc3", "😀", " x"}) texts.push_back(p + q);
    texts.push_back("Straße " + p);
    texts.push_back("STRASSE " + p);
    texts.push_back("straße und " + p + " mehr");
    texts.push_back("東京東京" + p);
  }
  return texts;
}

TEST(TextCompare, OrdersAsTheDefinitionDoes) {
  const std::vector<std::string> texts = Texts();
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      ASSERT_EQ(Sign(CompareText(a, b)), Sign(Reference(a, b))) << "[" << a << "] [" << b << "]";
    }
  }
}

TEST(TextCompare, CaseIsNoDifferenceAndAccentsSortBesideTheirLetter) {
  EXPECT_EQ(CompareText("Müller Straße", "MÜLLER STRAßE"), 0);
  EXPECT_EQ(CompareText("İSTANBUL", "istanbul"), 0);  // İ folds to i with the C library's pairs
  EXPECT_LT(CompareText("Muller", "Müller"), 0);
  EXPECT_LT(CompareText("Müller", "Mullers"), 0);  // the accent weighs less than a letter more
  EXPECT_LT(CompareText("Crème", "Crèmf"), 0);
  EXPECT_GT(CompareText("b", "Ä"), 0);
  EXPECT_LT(CompareText("abc", "abcd"), 0);
  EXPECT_EQ(CompareText("", ""), 0);
}

}  // namespace
}  // namespace tablorn::engine::detail
