#include "export/names.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/text_mode.h"

namespace tablorn {
namespace {

using testing::BothModes;

class NamesTable : public BothModes {};
TABLORN_BOTH_MODES(NamesTable);

TEST_P(NamesTable, StrNameCase) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"hello world", "Hello World"},
      {"HELLO WORLD", "Hello World"},
      {"kunden-nr", "Kunden-Nr"},
      {"KUNDEN_NR", "Kunden_nr"},
      {"e-mail adresse", "e-Mail Adresse"},
      {"ANZAHL D. PERSONEN", "Anzahl d. Personen"},
      {"a b c", "a b C"},
      {"x y", "x Y"},
      {"name a", "Name A"},
      {"name a.", "Name A."},
      {"name a.b", "Name a.B"},
      {"a..b", "a..B"},
      {"3d-wert", "3d-Wert"},
      {"änderung über", "Änderung Über"},
      {"", ""},
      // The code page's own letter pairs, beyond A to Z.
      {"ÉTÉ ÇA", "Été Ça"},
      {"œuvre ŠKODA", "Œuvre Škoda"},
      {"ÿ", "Ÿ"},
      {"straße", "Straße"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrNameCase(Enc(c.text), Cp()), Enc(c.result)) << c.text;
}

// The ASCII stand-in of each Windows-1252 byte, written out range by range.
char ExpectedAscii(int b) {
  if (b <= 32) return ' ';
  if (b <= 126) return static_cast<char>(b);
  if (b <= 191) return '.';
  if (b <= 198) return 'A';
  if (b == 199) return 'C';
  if (b <= 203) return 'E';
  if (b <= 207) return 'I';
  if (b == 208) return 'D';
  if (b == 209) return 'N';
  if (b <= 216) return 'O';
  if (b <= 220) return 'U';
  if (b == 221) return 'Y';
  if (b <= 223) return '.';
  if (b <= 230) return 'a';
  if (b == 231) return 'c';
  if (b <= 235) return 'e';
  if (b <= 239) return 'i';
  if (b == 240) return 'd';
  if (b == 241) return 'n';
  if (b <= 248) return 'o';
  if (b <= 252) return 'u';
  return 'y';
}

// The UTF-8 form of a Windows-1252 byte; the five unassigned bytes stand
// for the C1 controls of the same number.
std::string Utf8Of1252(int b) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  char in[1] = {static_cast<char>(b)};
  char out[8];
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (ok) return std::string(out, sizeof out - outLeft);
  return std::string{static_cast<char>(0xC2), static_cast<char>(b)};
}

TEST_P(NamesTable, StrToAsciiEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string ch = Utf8() ? Utf8Of1252(b) : std::string(1, static_cast<char>(b));
    EXPECT_EQ(StrToASCII(ch, Cp()), std::string(1, ExpectedAscii(b))) << "byte " << b;
  }
  EXPECT_EQ(StrToASCII(Enc("Preis in € “x”"), Cp()), "Preis in . .x.");
}

TEST_P(NamesTable, StrToIdentifier) {
  struct Case {
    const char* text;
    int32_t flag;
    int32_t max;
    const char* result;
  };
  // clang-format off
  const Case cases[] = {
      {"123abc", 1, 128, "abc"},   {"1a2", 1, 128, "a2"},       {"123abc", 0, 128, "123abc"},
      {"_x-y:z", 0, 128, "xyz"},   {"_x-y:z", 2, 128, "_xyz"},  {"_x-y:z", 4, 128, "x-y:z"},
      {"_x-y:z", 7, 128, "_x-y:z"}, {"_1", 3, 128, "_1"},       {"abcdef", 1, 3, "abc"},
      {"..abcdef", 1, 3, "a"},     {"abc", 1, 0, ""},           {"abc", 1, -5, ""},
      {"Hello World!", 1, 128, "HelloWorld"},
      {"ééabc", 1, 3, "a"},  // characters read, not bytes
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(StrToIdentifier(Enc(c.text), c.flag, c.max, Cp()), c.result) << c.text << ' ' << c.flag << ' ' << c.max;
  }
}

TEST_P(NamesTable, StrFieldName) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"Kunden Nr", "KundenNr"},
      {"kunden-nr", "KundenNr"},
      {"KUNDEN_NR", "Kundennr"},
      {"ID", "Id"},
      {"Nr.", "Nr"},
      {"Col3", "Col3"},
      {"MWST-Satz 2", "MwstSatz2"},
      {"Anzahl d. Personen", "AnzahldPersonen"},
      {"e-mail", "eMail"},
      {"A B", "aB"},
      {"x y z", "xyZ"},
      {"Straße", "Strae"},
      {"Änderung", "Anderung"},
      {"été", "Ete"},
      {"Preis in €", "PreisIn"},
      {"3D Wert", "dWert"},
      {"123", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StrFieldName(Enc(c.text), Cp()), c.result) << c.text;
  // Only the first 128 characters count.
  EXPECT_EQ(StrFieldName(std::string(127, 'a') + Enc("éb"), Cp()), "A" + std::string(126, 'a') + "e");
}

TEST_P(NamesTable, StrFieldNameIsTheCompositionOfItsSteps) {
  std::mt19937 rng(7);
  const std::vector<std::string> parts = {"a", "B", " ", "-", ".", "_", "1", "é", "Ä", "ß", "€", "“", "x y", "œ", "ÿ"};
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    for (size_t k = 0, n = rng() % 12; k < n; ++k) s += Enc(parts[rng() % parts.size()]);
    if (round % 50 == 0) s = std::string(126 + rng() % 4, 'q') + s;  // around the 128 limit
    EXPECT_EQ(StrFieldName(s, Cp()),
              StrToIdentifier(StrToASCII(StrNameCase(s, Cp()), Cp()), idNoLeadingDigit, 128, Cp()))
        << s;
  }
}

TEST_P(NamesTable, FieldInStr) {
  struct Row {
    const char* text;
    const char* words[8];  // N = -3 .. 4
  };
  const Row rows[] = {
      {"a,b,c", {"a", "b", "c", "", "a", "b", "c", ""}},   {"a,,b", {"a", "", "b", "", "a", "", "b", ""}},
      {",a", {"", "", "a", "", "", "a", "", ""}},          {"a,", {"", "a", "", "", "a", "", "", ""}},
      {"a", {"", "", "a", "", "a", "", "", ""}},           {"", {"", "", "", "", "", "", "", ""}},
      {"é,“ü”", {"", "é", "“ü”", "", "é", "“ü”", "", ""}},
  };
  for (const Row& r : rows) {
    for (int32_t n = -3; n <= 4; ++n) {
      EXPECT_EQ(FieldInStr(Enc(r.text), n, ',', Cp()), Enc(r.words[n + 3])) << r.text << " N=" << n;
    }
  }
  EXPECT_EQ(FieldInStr("Hans Peter Muster", 1, ' ', Cp()), "Hans");
  EXPECT_EQ(FieldInStr("Hans Peter Muster", 2, ' ', Cp()), "Peter");
  EXPECT_EQ(FieldInStr("Hans Peter Muster", -2, ' ', Cp()), "Peter");
  EXPECT_EQ(FieldInStr("Hans Peter Muster", 3, ' ', Cp()), "Muster");
  EXPECT_EQ(FieldInStr("Hans Peter Muster", -1, ' ', Cp()), "Muster");
  EXPECT_EQ(FieldInStr("Hans  Muster", 2, ' ', Cp()), "");
  EXPECT_EQ(FieldInStr("Hans  Muster", -2, ' ', Cp()), "");
  EXPECT_EQ(FieldInStr("a,b", INT32_MIN, ',', Cp()), "");
}

TEST(NamesSingleByte, CasePairsFollowTheCharacterSet) {
  // Š and š sit at 0xA6 and 0xA8 in ISO-8859-15; in ISO-8859-1 these bytes
  // are the broken bar and the diaeresis, which have no case.
  {
    const CodePage latin9{TextMode::SingleByte, "ISO-8859-15"};
    EXPECT_EQ(StrNameCase("\xA8x \xA6X", latin9), "\xA6x \xA6x");
    const CodePage latin1{TextMode::SingleByte, "ISO-8859-1"};
    EXPECT_EQ(StrNameCase("\xA8x \xA6X", latin1), "\xA8x \xA6x");
    EXPECT_EQ(StrNameCase("\xE4 \xC4X", latin1), "\xE4 \xC4x");
  }
}

// ---- Cases only UTF-8 raises ----

class NamesUtf8 : public ::testing::Test {};

TEST_F(NamesUtf8, CaseMappingKeepsEverySequenceWhole) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"ΑΘΗΝΑ ΠΟΛΗ", "Αθηνα Πολη"},    // two-byte letters outside Windows-1252
      {"аБВ", "Абв"},                  // Cyrillic
      {"xİ", "Xİ"},                    // İ lowers to i, a shorter sequence: left alone
      {"ıx", "ıx"},                    // ı uppers to I: left alone
      {"😀a b", "😀a B"},                // no case; the word goes on
      {"\xE9t\xE9 x", "\xE9t\xE9 X"},  // stray bytes pass through unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(StrNameCase(c.text, testing::CodePageOf(TextMode::Utf8)), c.result) << c.text;
}

TEST_F(NamesUtf8, OneAsciiByteForEveryCharacter) {
  EXPECT_EQ(StrToASCII("ΑΘ😀é\xE9\xE2\x80", testing::CodePageOf(TextMode::Utf8)), "...e...");
  EXPECT_EQ(StrToASCII("a\xC3", testing::CodePageOf(TextMode::Utf8)), "a.");  // a sequence cut short
  EXPECT_EQ(StrFieldName("Größe €/m²", testing::CodePageOf(TextMode::Utf8)), "Groem");
  EXPECT_EQ(StrFieldName("ΑΘΗΝΑ", testing::CodePageOf(TextMode::Utf8)), "");
}

TEST_F(NamesUtf8, NonAsciiSeparatorNeverSplitsASequence) {
  // 0xA9 is the last byte of é; as a separator it only matches a stray byte.
  EXPECT_EQ(FieldInStr("é\xA9x", 1, '\xA9', testing::CodePageOf(TextMode::Utf8)), "é");
  EXPECT_EQ(FieldInStr("é\xA9x", 2, '\xA9', testing::CodePageOf(TextMode::Utf8)), "x");
  EXPECT_EQ(FieldInStr("éé", 2, '\xA9', testing::CodePageOf(TextMode::Utf8)), "");
}

}  // namespace
}  // namespace tablorn
