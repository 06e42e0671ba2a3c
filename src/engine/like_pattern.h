// An Access LIKE pattern, matched without regard to case.
#pragma once

#include <string_view>
#include <vector>

#include "engine/text_compare.h"

namespace tablorn::engine::detail {

// Which characters besides * and ? stand for runs and single characters.
enum class LikeWildcards {
  kBoth,  // % and _ too, as ODBC statements write them
  kJet,   // % and _ are themselves, as in saved queries (Access's default mode)
};

// An Access LIKE pattern: * any run of characters, ? any one character, #
// one digit, [list] one character of the list ([a-z] ranges, [!list]
// negated), % and _ as * and ? with LikeWildcards::kBoth, every other
// character itself without regard to case.
class LikePattern {
 public:
  explicit LikePattern(std::string_view pattern, LikeWildcards wildcards = LikeWildcards::kBoth);
  bool Matches(std::string_view text) const;

 private:
  enum class Op { kChar, kAny, kRun, kDigit, kSet, kEmpty };
  struct Range {
    CharKey low, high;
  };
  struct Element {
    Op op;
    CharKey key{};
    bool negated = false;
    size_t rangeBegin = 0, rangeEnd = 0;  // into ranges_
  };
  bool MatchesOne(const Element& e, char32_t cp) const;
  size_t ParseSet(std::string_view pattern, size_t i);

  std::vector<Element> elements_;
  std::vector<Range> ranges_;
};

}  // namespace tablorn::engine::detail
