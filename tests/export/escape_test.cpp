// The escaping of text values: the program's flag word and the flags it is made of.
#include "export/escape.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_mode.h"

namespace tablorn {
namespace {

using testing::BothModes;

std::string SimpleEscapeStr(std::string_view text, int32_t flag, int32_t max, TextMode mode) {
  std::string out;
  AppendSimpleEscapeStr(out, text, flag, max, testing::CodePageOf(mode));
  return out;
}

struct Case {
  std::string text;
  std::string result;
};

class EscapeTable : public BothModes {
 protected:
  // Checks both forms: the returned text, and the text appended to a line
  // that already holds something.
  void Check(const Case& c, int32_t flag, int32_t max) {
    const std::string text = Enc(c.text);
    const std::string expected = Enc(c.result);
    EXPECT_EQ(SimpleEscapeStr(text, flag, max, GetParam()), expected) << "[" << c.text << "] flag " << std::hex << flag;
    std::string line = "(1,";
    AppendSimpleEscapeStr(line, text, flag, max, Cp());
    EXPECT_EQ(line, "(1," + expected) << "[" << c.text << "] appended, flag " << std::hex << flag;
  }
};
TABLORN_BOTH_MODES(EscapeTable);

TEST_P(EscapeTable, ProgramCall) {
  const Case cases[] = {
      {"123", "123"},
      {"0042", "0042"},
      {"-12.5", "-12.5"},
      {".5", ".5"},
      {"-.", "-."},
      {"12.5.3", R"("12.5.3")"},
      {"1e5", R"("1e5")"},
      {"+5", R"("+5")"},
      {"12-3", R"("12-3")"},
      {"-", R"("-")"},
      {".", R"(".")"},
      {" 12", "12"},
      {"abc", R"("abc")"},
      {"Hans Muster", R"("Hans Muster")"},
      {R"(say "hi")", R"('say \"hi\"')"},
      {"it's", R"("it's")"},
      {"5'", R"("5'")"},
      {"1'000", R"("1'000")"},
      {R"(a"b'c)", R"("a\"b'c")"},
      {"“typo”", R"('\"typo\"')"},
      {R"("quoted")", R"("quoted")"},
      {"'single'", R"("single")"},
      {"`tick`", R"("tick")"},
      {R"("""x""")", R"("x")"},
      {R"("x"y")", R"('x\"y')"},
      {"\"", ""},
      {"'", ""},
      {"\"\"", ""},
      {"", ""},
      {"   ", ""},
      {"x\t\ty", R"("x\t\ty")"},
      {"\tx\t", R"("x")"},
      {"a\r\nb", R"("a\nb")"},
      {"a\rb", R"("a\nb")"},
      {"a\nb", R"("a\nb")"},
      {"a\r\n\r\nb", R"("a\n\nb")"},
      {"x\x1a"
       "y",
       R"("x\Zy")"},
      {R"(line\n)", R"("line\n")"},
      {R"(\N)", R"("\\N")"},
      {R"(back\slash)", R"("back\\slash")"},
      {R"(end\)", R"("end\\")"},
      {R"(a\"b)", R"('a\"b')"},
      {R"(a\'b)", R"("a\'b")"},
      {R"(a\\"b)", R"('a\\\"b')"},
      {"a -- b", R"("a -- b")"},
      {"union select", R"("union select")"},
      {"a  b", R"("a  b")"},
      // The code page's other characters are text, kept as they are.
      {"Größe 5€", R"("Größe 5€")"},
      {"“x", R"('\"x')"},
  };
  for (const Case& c : cases) Check(c, esSqlValue, kNoLengthLimit);
}

TEST_P(EscapeTable, SingleFlagsAndCombinations) {
  struct FlagCase {
    int32_t flag;
    int32_t max;
    Case c;
  };
  const FlagCase cases[] = {
      {0, 0, {"abc", "abc"}},
      {0, 0, {R"(a"b)", R"(a"b)"}},
      {0, 3, {"  abcdef  ", "  a"}},
      {esTrim, 3, {"  abcdef  ", "a"}},
      {esTrim, 5, {"  abcdef  ", "abc"}},
      {esUnquoteDouble, 0, {R"("'x'")", "'x'"}},
      {esUnquoteDouble | esUnquoteSingle, 0, {R"("'x'")", "x"}},
      {esUnquoteDouble, 0, {R"('"x"')", R"('"x"')"}},
      {esUnquoteSingle, 0, {"'x`", "'x`"}},
      {esEscapeDouble, 0, {R"("abc")", R"("abc")"}},
      {esEscapeDouble, 0, {R"(a"b)", R"(a\"b)"}},
      {esEscapeDouble, 0, {R"("ab)", R"(\"ab)"}},
      {esEscapeDouble, 0, {"“ab”", R"(\"ab\")"}},
      {esEscapeDouble, 0, {"\"", "\""}},
      {esEscapeDouble | esUnquoteDouble, 0, {R"("abc")", "abc"}},
      {esEscapeControl, 0, {"\r\n", R"(\n)"}},
      {esEscapeControl, 0, {"\n\r", R"(\n\n)"}},
      {esQuoteAuto, 0, {R"(a"b)", R"('a"b')"}},
      {esQuoteAuto, 0, {"a'b", R"("a'b")"}},
      {esQuoteAuto, 0, {R"(a"b'c)", R"("a"b'c")"}},
      {esQuoteAuto, 0, {"123", "123"}},
      // Bits without a meaning change nothing.
      {0x200 | 0x20000 | esQuoteAuto, 0, {"abc", R"("abc")"}},
      {0x40 | 0x80 | 0x100, 0, {"a;b # c", "a;b # c"}},
  };
  for (const FlagCase& fc : cases) Check(fc.c, fc.flag, fc.max);
}

// ---- Cases only UTF-8 raises ----

class EscapeUtf8 : public ::testing::Test {};

TEST_F(EscapeUtf8, MultiByteCharactersStayWhole) {
  const Case cases[] = {
      {"€\"", R"('€\"')"},  // three-byte character before a quote
      {"\"€", R"('\"€')"},
      {"“€”", R"('\"€\"')"},  // typographic quotes around it
      {"a\\€", R"("a\\€")"},  // backslash before a three-byte character is doubled
      {"😀", R"("😀")"},        // a single four-byte character is text
      {"😀'", R"("😀'")"},
      {"é", R"("é")"},  // one character long, whatever its bytes
      {"ÄRGER", R"("ÄRGER")"},
      {"\xE9\"", "'\xE9\\\"'"},          // a stray byte passes unchanged
      {"\xE2\x80\"", "'\xE2\x80\\\"'"},  // a cut-short sequence does not swallow the quote
      {"\xC0\xA2", "\"\xC0\xA2\""},      // an overlong quote is no quote
      {"\x93x\x94", "\"\x93x\x94\""},    // Windows-1252 quote bytes are stray bytes here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SimpleEscapeStr(c.text, esSqlValue, kNoLengthLimit, TextMode::Utf8), c.result) << c.text;
  }
}

TEST_F(EscapeUtf8, LengthCutCountsCharacters) {
  EXPECT_EQ(SimpleEscapeStr("€€€", 0, 2, TextMode::Utf8), "€€");
  EXPECT_EQ(SimpleEscapeStr("a😀b", 0, 2, TextMode::Utf8), "a😀");
  EXPECT_EQ(SimpleEscapeStr("ab\xE9\xE9", 0, 3, TextMode::Utf8), "ab\xE9");
}

TEST(EscapeSingleByte, TypographicQuotesAreBytes147And148) {
  EXPECT_EQ(SimpleEscapeStr("\x93"
                            "a\x94",
                            esSqlValue, kNoLengthLimit, TextMode::SingleByte),
            R"('\"a\"')");
  // Without the quote flags they are characters like any other.
  EXPECT_EQ(SimpleEscapeStr("\x93"
                            "1\x94",
                            esQuoteAuto, 0, TextMode::SingleByte),
            "\x93"
            "1\x94");
  EXPECT_EQ(SimpleEscapeStr("\xE9", esQuoteAuto, 0, TextMode::SingleByte), "\"\xE9\"");
}

}  // namespace
}  // namespace tablorn
