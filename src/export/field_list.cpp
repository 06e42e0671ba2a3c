// Field lists: which columns a list of numbers, ranges or names selects.
#include "export/field_list.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "export/names.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A bound text as a number: -1 when empty or beyond a signed 32-bit integer.
int64_t BoundValue(std::string_view digits) {
  if (digits.empty()) return -1;
  int64_t v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > std::numeric_limits<int32_t>::max()) return -1;
  }
  return v;
}

// The value of a number written in plain decimal (no sign, no leading zero),
// or -1 for any other text: only such texts can equal a number of a run.
int64_t PlainDecimal(std::string_view s) {
  if (s.empty() || s.size() > 10 || (s[0] == '0' && s.size() > 1)) return -1;
  int64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::vector<TFieldList::TRangeItem> TFieldList::ParseRangeItems(std::string_view Range) {
  // Every ".." (found left to right, without overlap) and every "-" is a
  // range mark; its bounds are the digit runs right before and after it.
  // Turning the marks into commas one by one never changes a bound's digits,
  // since each mark becomes a comma-enclosed text, so one pass suffices.
  std::vector<TRangeItem> items;
  size_t start = 0;  // start of the item being read
  size_t i = 0;
  const size_t n = Range.size();
  while (i < n) {
    size_t mark = 0;
    if (Range[i] == ',') {
      items.push_back({std::string(Range.substr(start, i - start))});
      start = ++i;
      continue;
    }
    if (Range[i] == '.' && i + 1 < n && Range[i + 1] == '.') mark = 2;
    else if (Range[i] == '-') mark = 1;
    if (mark == 0) {
      ++i;
      continue;
    }
    size_t loBegin = i;
    while (loBegin > start && IsDigit(Range[loBegin - 1])) --loBegin;
    size_t hiEnd = i + mark;
    while (hiEnd < n && IsDigit(Range[hiEnd])) ++hiEnd;
    const int64_t lo = BoundValue(Range.substr(loBegin, i - loBegin));
    const int64_t hi = BoundValue(Range.substr(i + mark, hiEnd - i - mark));
    items.push_back({std::string(Range.substr(start, i - start))});
    if (hi - lo > 1) items.push_back({std::string(), lo + 1, hi - 1, true});
    start = i += mark;
  }
  items.push_back({std::string(Range.substr(start))});
  return items;
}

TFieldList::TFieldList(std::string_view Range) : text_(Range) {
  byNumber_ = !Range.empty() && IsDigit(Range[0]);
  std::string list;
  list.reserve(Range.size());
  for (char c : Range) {
    if (c != ' ') list += c;
  }
  const std::string_view t = Trim(list);
  if (t.empty() || t == "*") {
    kind_ = Kind::All;
  } else if (IsDigit(t[0])) {
    kind_ = Kind::Numbers;
    items_ = ParseRangeItems(t);
  } else {
    kind_ = Kind::Names;
    const std::string lowered = LowerAscii(t);
    size_t start = 0;
    for (size_t comma; (comma = lowered.find(',', start)) != std::string::npos; start = comma + 1) {
      items_.push_back({lowered.substr(start, comma - start)});
    }
    items_.push_back({lowered.substr(start)});
  }
}

// Whether one comma-free piece of a value equals the item (the number k of a run).
bool TFieldList::PieceMatches(std::string_view piece, const TRangeItem& item, int64_t k) const {
  if (item.isRun) return PlainDecimal(piece) == k;
  // A name list folds A to Z on both sides; a number list compares bytes.
  return kind_ == Kind::Names ? SameTextAscii(piece, item.text) : piece == item.text;
}

// "," + value + "," occurs in "," + items joined by "," + ",": the value's
// comma-separated pieces equal consecutive items.
bool TFieldList::MatchesItems(std::string_view value) const {
  const size_t comma = value.find(',');
  const std::string_view head = value.substr(0, comma);
  const int64_t headNumber = PlainDecimal(head);
  for (size_t j = 0; j < items_.size(); ++j) {
    const TRangeItem& item = items_[j];
    int64_t k = 0;
    if (item.isRun) {
      if (headNumber < item.first || headNumber > item.last) continue;
      k = headNumber;
    } else if (!PieceMatches(head, item, 0)) {
      continue;
    }
    if (comma == std::string_view::npos) return true;
    // Walk on through the following items, piece by piece.
    size_t jj = j;
    int64_t kk = k;
    size_t pos = comma + 1;
    bool ok = true;
    while (ok) {
      if (items_[jj].isRun && kk < items_[jj].last) {
        ++kk;
      } else if (++jj < items_.size()) {
        kk = items_[jj].first;
      } else {
        ok = false;
        break;
      }
      const size_t next = value.find(',', pos);
      const std::string_view piece =
          value.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
      ok = PieceMatches(piece, items_[jj], kk);
      if (next == std::string_view::npos) break;
      pos = next + 1;
    }
    if (ok) return true;
  }
  return false;
}

bool TFieldList::Matches(std::string_view Value, const CodePage& codePage) const {
  switch (kind_) {
    case Kind::All: return true;
    case Kind::Numbers: return MatchesItems(Value);
    case Kind::Names: {
      if (MatchesItems(Value)) return true;
      char buf[kFieldNameMax];
      return MatchesItems(std::string_view(buf, StrFieldNameTo(Value, buf, codePage)));
    }
  }
  return false;
}

bool TFieldList::Contains(int32_t FNr, std::string_view FName, const CodePage& codePage) const {
  if (!byNumber_) return Matches(FName, codePage);
  char buf[16];
  return Matches(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, FNr).ptr - buf), codePage);
}

}  // namespace tablorn
