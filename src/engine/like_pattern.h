// An Access LIKE pattern, matched without regard to case.
#pragma once

#include <string_view>
#include <vector>

#include "engine/text_compare.h"

namespace tablorn::engine::detail {

// An Access LIKE pattern: * or % any run of characters, ? or _ any one
// character, # one digit, [list] one character of the list ([a-z] ranges,
// [!list] negated), every other character itself without regard to case.
class LikePattern {
 public:
  explicit LikePattern(std::string_view pattern);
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
