// The program's call of the engine must give SQL that nothing in a field
// value can break out of: an empty text, a bare number, or exactly one
// complete MySQL string literal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "export/escape.h"
#include "support/text_mode.h"

namespace tablorn {
namespace {

using testing::BothModes;

enum class Shape { Empty, Number, Literal, Broken };

bool IsBareNumber(std::string_view s) {
  size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !point) point = true;
    else if (s[i] < '0' || s[i] > '9') return false;
  }
  return s != "." && !s.empty();
}

// MySQL's reading of a quoted string: a backslash takes the next byte with
// it, a doubled quote stands for one, the first lone quote ends the literal.
// Anything after that end, or no end at all, is Broken.
Shape Tokenize(std::string_view s) {
  if (s.empty()) return Shape::Empty;
  if (s[0] != '\'' && s[0] != '"') return IsBareNumber(s) ? Shape::Number : Shape::Broken;
  const char quote = s[0];
  size_t i = 1;
  while (i < s.size()) {
    if (s[i] == '\\') {
      if (i + 1 >= s.size()) return Shape::Broken;
      i += 2;
    } else if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
      } else {
        return i + 1 == s.size() ? Shape::Literal : Shape::Broken;
      }
    } else {
      ++i;
    }
  }
  return Shape::Broken;
}

TEST(MySqlTokenizer, TellsTheShapes) {
  EXPECT_EQ(Tokenize(""), Shape::Empty);
  EXPECT_EQ(Tokenize("-12.5"), Shape::Number);
  EXPECT_EQ(Tokenize(R"("a\"b")"), Shape::Literal);
  EXPECT_EQ(Tokenize(R"('it''s')"), Shape::Literal);
  EXPECT_EQ(Tokenize(R"("a"b")"), Shape::Broken);
  EXPECT_EQ(Tokenize(R"("a\")"), Shape::Broken);
  EXPECT_EQ(Tokenize(R"("a"),(1)"), Shape::Broken);
  EXPECT_EQ(Tokenize("1;DROP"), Shape::Broken);
  EXPECT_EQ(Tokenize("abc"), Shape::Broken);
}

class EscapeProperty : public BothModes {};
TABLORN_BOTH_MODES(EscapeProperty);

TEST_P(EscapeProperty, ProgramCallAlwaysGivesOneCompleteValue) {
  const std::vector<std::string> pieces = {
      "\"",     "'", "`",  "\\", "\\", "\t", "\n", "\r",     "\r\n",   "\x1a",   std::string(1, '\0'),
      "\x01",   " ", "  ", "0",  "7",  "42", ".",  "-",      "--",     "#",      "/*",
      ";",      "%", "_",  "n",  "Z",  "a",  "x",  Enc("é"), Enc("€"), Enc("“"), Enc("”"),
      Enc("Ä"),
  };
  // Characters only UTF-8 has, and bytes that are not UTF-8.
  const std::vector<std::string> utf8Only = {"😀", "Ω", "\xE2\x80", "\xE9", "\x93", "\xC0\xA2"};
  std::mt19937 rng(4242);
  for (int round = 0; round < 40000; ++round) {
    std::string text;
    for (size_t k = 0, n = rng() % 16; k < n; ++k) {
      if (Utf8() && rng() % 8 == 0) text += utf8Only[rng() % utf8Only.size()];
      else text += pieces[rng() % pieces.size()];
    }
    std::string out;
    AppendSimpleEscapeStr(out, text, esSqlValue, kNoLengthLimit, Cp());
    const Shape shape = Tokenize(out);
    ASSERT_NE(shape, Shape::Broken) << "text [" << text << "] gives [" << out << ']';
    if (Utf8() && testing::IsValidUtf8(text)) {
      ASSERT_TRUE(testing::IsValidUtf8(out)) << "text [" << text << "] gives [" << out << ']';
    }
  }
}

}  // namespace
}  // namespace tablorn
