// Field lists: numbers, ranges and names, against a literal oracle.
#include "export/field_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/names.h"
#include "support/text_mode.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

using testing::BothModes;

class FieldListTable : public BothModes {};
TABLORN_BOTH_MODES(FieldListTable);

TEST_P(FieldListTable, MatchesAsTheTableSays) {
  struct Case {
    const char* list;
    int32_t nr;
    const char* name;
    bool result;
  };
  const Case cases[] = {
      {"*", 1, "any", true},
      {"*", 7, "", true},
      {"", 3, "x", true},
      {"   ", 3, "x", true},
      {" * ", 3, "x", true},
      {"id,nr,name", 2, "ID", true},
      {"id,nr", 1, "n", false},
      {"ID , NR", 5, "nr", true},
      {"kunden nr", 4, "Kunden Nr", true},
      {"Kunden-Nr", 4, "Kunden Nr", false},
      {"kundennr", 4, "Kunden-Nr", true},
      {"strae", 1, "Straße", true},
      {"änderung", 1, "Änderung", false},
      {"anderung", 1, "Änderung", true},
      {"1,3-6,9", 5, "any", true},
      {"1,3-6,9", 7, "any", false},
      {"1,3-6,9,13-16", 16, "any", true},
      {"4..1", 2, "any", false},
      {"4..1", 1, "any", true},
      {"01-03", 1, "any", false},
      {"01-03", 2, "any", true},
      {"1,-3", 2, "any", true},
      {"3D", 3, "3D", false},
      {"1a,2", 1, "any", false},
      {"1a,2", 2, "any", true},
      {"name,2", 2, "x", false},
      {"name,2", 7, "2", true},
      {"..3", 1, "any", false},
      {"-", 1, "nr", false},
      {"a,b,c", 1, "a,b", true},
  };
  for (const Case& c : cases) {
    const std::string list = Enc(c.list);
    const std::string name = Enc(c.name);
    EXPECT_EQ(TFieldList(list).Contains(c.nr, name, Cp()), c.result) << c.list << " / " << c.nr << ", " << c.name;
  }
}

TEST(FieldList, HugeSpansAreDecidedWithoutWritingThemOut) {
  struct Case {
    const char* list;
    int32_t nr;
    bool result;
  };
  const Case cases[] = {
      {"0-2000000000", 1999999999, true},
      {"0-2000000000", 2000000000, true},
      {"0-2000000000", 0, true},
      {"0-2000000000", 2000000001, false},
      {"1-99999999999", 1, true},  // upper bound oversized: -1, nothing between
      {"1-99999999999", 5, false},
      {"99999999999-3", 2, true},  // lower bound oversized: -1, run 0..2
      {"0..2147483647", 2147483647, true},
      {"0..2147483647", 2147483646, true},
      {"0..2147483648", 2147483647, false},  // 2147483648 does not fit: -1
      {"0-2000000000", -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TFieldList(c.list).Contains(c.nr, "x", CodePage{}), c.result) << c.list << " / " << c.nr;
  }
}

// ---- Differential check against the routines written out literally ----

int64_t OracleBound(const std::string& digits) {
  if (digits.empty()) return -1;
  const size_t nonZero = digits.find_first_not_of('0');
  if (nonZero == std::string::npos) return 0;
  if (digits.size() - nonZero > 10) return -1;
  const int64_t v = std::stoll(digits.substr(nonZero));
  return v > 2147483647 ? -1 : v;
}

// Whether the literal oracle could write the list out quickly: every digit
// run (blanks removed) is short, or too long to be a bound at all.
bool SmallSpans(const std::string& list) {
  size_t run = 0;
  for (char c : list) {
    if (c == ' ') continue;
    if (isdigit(static_cast<unsigned char>(c))) {
      ++run;
    } else {
      if (run > 3 && run < 11) return false;
      run = 0;
    }
  }
  return run <= 3 || run >= 11;
}

// Both phases exactly as written: find the first mark, delete it, insert.
std::string OracleExpand(std::string s) {
  for (const std::string mark : {"..", "-"}) {
    for (size_t p; (p = s.find(mark)) != std::string::npos;) {
      size_t a = p;
      while (a > 0 && isdigit(static_cast<unsigned char>(s[a - 1]))) --a;
      const size_t b = p + mark.size();
      size_t e = b;
      while (e < s.size() && isdigit(static_cast<unsigned char>(s[e]))) ++e;
      const int64_t lo = OracleBound(s.substr(a, p - a));
      const int64_t hi = OracleBound(s.substr(b, e - b));
      s.erase(p, mark.size());
      std::string insert = ",";
      if (hi - lo > 1) {
        for (int64_t k = lo + 1; k < hi; ++k) insert += std::to_string(k) + ",";
      }
      s.insert(p, insert);
    }
  }
  return s;
}

bool OracleIsInRange(const std::string& value, const std::string& range) {
  std::string list;
  for (char c : range) {
    if (c != ' ') list += c;
  }
  list = std::string(Trim(list));
  if (list.empty() || list == "*") return true;
  if (isdigit(static_cast<unsigned char>(list[0]))) {
    return ("," + OracleExpand(list) + ",").find("," + value + ",") != std::string::npos;
  }
  const std::string l = "," + LowerAscii(list) + ",";
  return l.find("," + LowerAscii(value) + ",") != std::string::npos ||
         l.find("," + LowerAscii(StrFieldName(value, CodePage{})) + ",") != std::string::npos;
}

TEST(FieldListOracle, RandomListsMatchTheWrittenOutExpansion) {
  std::mt19937 rng(20261215);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  const std::vector<std::string> numberTokens = {"0", "1", "2", "7", "12", "05", "003", "99", "123", "99999999999",
                                                 ",", ",", "-", "-", "..", ".",  "x",   " ",  "...", "-,"};
  const std::vector<std::string> nameTokens = {"a", "B", "ab", "Kunden Nr", "kundennr", ",",
                                               ",", " ", "-",  "*",         "3",        "_"};
  int checked = 0;
  for (int round = 0; round < 4000; ++round) {
    const bool numbers = round % 3 != 0;
    const auto& tokens = numbers ? numberTokens : nameTokens;
    std::string list = numbers ? std::to_string(pick(20)) : "";
    for (size_t k = 0, n = 1 + pick(7); k < n; ++k) list += tokens[pick(tokens.size())];
    if (!SmallSpans(list)) continue;
    ++checked;
    // Column names with commas match consecutive items of a name list.
    std::vector<std::string> values = {"", "x", "-1", "01", "a", "kundennr", "Kunden Nr", "b,a", "1,2", "0,1", "a,b"};
    for (int k = 0; k < 6; ++k) values.push_back(std::to_string(pick(130)));
    const TFieldList parsed(list);
    for (int32_t nr = -2; nr < 20; ++nr) {
      const std::string name = values[pick(values.size())];
      const bool expected = isdigit(static_cast<unsigned char>(list[0])) ? OracleIsInRange(std::to_string(nr), list)
                                                                         : OracleIsInRange(name, list);
      ASSERT_EQ(parsed.Contains(nr, name, CodePage{}), expected)
          << "list [" << list << "] nr " << nr << " name [" << name << ']';
    }
  }
  EXPECT_GT(checked, 2000);
}

}  // namespace
}  // namespace tablorn
