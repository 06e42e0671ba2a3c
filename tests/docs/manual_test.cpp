// The manual page names every option of the option table under every alias.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/option_table.h"

namespace tablorn {
namespace {

// The manual's OPTIONS section with roff's "\-" read as "-".
std::string OptionsSection() {
  std::ifstream in(TABLORN_MANUAL_PAGE);
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  const size_t begin = source.find("\n.SH OPTIONS");
  const size_t end = source.find("\n.SH ", begin + 1);
  if (begin == std::string::npos) return {};
  std::string section = source.substr(begin, end - begin);
  std::string out;
  for (size_t i = 0; i < section.size(); ++i) {
    if (section.compare(i, 2, "\\-") == 0) {
      out += '-';
      ++i;
    } else {
      out += section[i];
    }
  }
  return out;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

// True when `text` holds "-alias" or "--alias" as a whole option word.
bool MentionsOption(const std::string& text, std::string_view alias) {
  for (const std::string prefix : {"--", "-"}) {
    const std::string word = prefix + std::string(alias);
    for (size_t pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1)) {
      const bool startOk = pos == 0 || !IsNameChar(text[pos - 1]);
      const size_t after = pos + word.size();
      const bool endOk = after == text.size() || !IsNameChar(text[after]);
      if (startOk && endOk) return true;
    }
  }
  return false;
}

TEST(Manual, NamesEveryOptionUnderEveryAlias) {
  const std::string options = OptionsSection();
  ASSERT_FALSE(options.empty()) << "no OPTIONS section in " << TABLORN_MANUAL_PAGE;
  int aliases = 0;
  for (const OptionRow& row : OptionTable()) {
    std::string_view rest = row.aliases;
    while (!rest.empty()) {
      const size_t bar = rest.find('|');
      const std::string_view alias = rest.substr(0, bar);
      rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      if (alias.empty()) continue;
      ++aliases;
      EXPECT_TRUE(MentionsOption(options, alias)) << "the manual's OPTIONS section lacks -" << alias;
    }
  }
  EXPECT_GT(aliases, 20) << "the option table was not read";
}

TEST(Manual, OptionMatchIsByWholeWord) {
  EXPECT_TRUE(MentionsOption(".BR \\-s \", \" --sql =x", "sql"));
  EXPECT_TRUE(MentionsOption("-l0, --len0", "l0"));
  EXPECT_FALSE(MentionsOption("--sqlite", "sql"));
  EXPECT_FALSE(MentionsOption("--empty-null", "null"));
}

}  // namespace
}  // namespace tablorn
