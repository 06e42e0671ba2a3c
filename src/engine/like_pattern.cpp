// Parsing and matching Access LIKE patterns.
#include "engine/like_pattern.h"

#include <string>

#include "engine/utf8.h"
#include "ulib/chars.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {

LikePattern::LikePattern(std::string_view pattern, LikeWildcards wildcards) {
  const bool ansi = wildcards == LikeWildcards::kBoth;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '[') {
      i = ParseSet(pattern, i + 1);
      continue;
    }
    if (c == '*' || (ansi && c == '%')) {
      ++i;
      if (elements_.empty() || elements_.back().op != Op::kRun) elements_.push_back(Element{Op::kRun});
      continue;
    }
    if (c == '?' || (ansi && c == '_') || c == '#') {
      ++i;
      elements_.push_back(Element{c == '#' ? Op::kDigit : Op::kAny});
      continue;
    }
    elements_.push_back(Element{Op::kChar, KeyOf(NextCodePoint(pattern, i))});
  }
}

// Reads a list after "["; "[]" matches the empty text, that is, nothing.
// Access refuses a "[" without its "]" and a range that runs backwards.
size_t LikePattern::ParseSet(std::string_view pattern, size_t i) {
  const size_t close = pattern.find(']', i);
  if (close == std::string_view::npos) {
    throw Error("Invalid pattern string: the \"[\" at character " +
                std::to_string(CharCount(pattern.substr(0, i), true)) + " of the pattern '" + std::string(pattern) +
                "' has no \"]\"");
  }
  Element e{Op::kSet};
  std::string_view list = pattern.substr(i, close - i);
  if (list.empty()) {
    elements_.push_back(Element{Op::kEmpty});
    return close + 1;
  }
  size_t k = 0;
  if (list[0] == '!') {
    e.negated = true;
    ++k;
  }
  e.rangeBegin = ranges_.size();
  while (k < list.size()) {
    const size_t first = k;
    const CharKey low = KeyOf(NextCodePoint(list, k));
    CharKey high = low;
    if (k + 1 < list.size() && list[k] == '-') {
      ++k;
      high = KeyOf(NextCodePoint(list, k));
      if (high < low) {
        throw Error("Invalid pattern string: the range " + std::string(list.substr(first, k - first)) +
                    " in the pattern '" + std::string(pattern) + "' runs backwards");
      }
    }
    ranges_.push_back(Range{low, high});
  }
  e.rangeEnd = ranges_.size();
  elements_.push_back(e);
  return close + 1;
}

bool LikePattern::MatchesOne(const Element& e, char32_t cp) const {
  switch (e.op) {
    case Op::kAny: return true;
    case Op::kDigit: return cp >= '0' && cp <= '9';
    case Op::kChar: return KeyOf(cp) == e.key;
    case Op::kSet: {
      const CharKey key = KeyOf(cp);
      bool in = false;
      for (size_t r = e.rangeBegin; r < e.rangeEnd && !in; ++r) in = ranges_[r].low <= key && key <= ranges_[r].high;
      return in != e.negated;
    }
    default: return false;
  }
}

// Greedy matching with one backtrack point: the last run seen.
bool LikePattern::Matches(std::string_view text) const {
  size_t p = 0, t = 0;
  size_t runP = SIZE_MAX, runT = 0;
  for (;;) {
    while (p < elements_.size() && elements_[p].op == Op::kEmpty) ++p;
    if (p < elements_.size() && elements_[p].op == Op::kRun) {
      runP = ++p;
      runT = t;
      continue;
    }
    if (t >= text.size()) {
      while (p < elements_.size() && (elements_[p].op == Op::kRun || elements_[p].op == Op::kEmpty)) ++p;
      if (p == elements_.size()) return true;
    } else if (p < elements_.size()) {
      size_t next = t;
      if (MatchesOne(elements_[p], NextCodePoint(text, next))) {
        ++p;
        t = next;
        continue;
      }
    }
    if (runP == SIZE_MAX || runT >= text.size()) return false;
    NextCodePoint(text, runT);
    p = runP;
    t = runT;
  }
}

}  // namespace tablorn::engine::detail
