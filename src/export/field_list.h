#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tablorn {

// S, trimmed, is one or more decimal digits.
bool IsPosInt(std::string_view S);

// The list with every range (lo-hi or lo..hi) written out as single numbers.
// Throws Error when the result would be too large to hold; matching never
// needs it (see TFieldList).
std::string ExpandRange(std::string_view Range);

// Value is an item of the field list Range.
bool IsInRange(std::string_view Value, std::string_view Range);

// The field with number FNr (first column 1) and name FName is selected by Range.
bool IsFieldInRange(int32_t FNr, std::string_view FName, std::string_view Range);

// One item of a number list with its ranges written out: a text as written,
// or the run of the numbers first..last in plain decimal that a range puts
// between its bounds.
struct TRangeItem {
  std::string text;
  int64_t first = 0;
  int64_t last = -1;
  bool isRun = false;
};

// The items of a number list: split at "," and at the range marks ".." and
// "-", with the run of every range between its bound texts.
std::vector<TRangeItem> ParseRangeItems(std::string_view Range);

// A field list parsed once. Every answer equals the matching free function
// called with the list it was made from; ranges are decided arithmetically,
// so a span of billions costs nothing.
class TFieldList {
 public:
  explicit TFieldList(std::string_view Range);

  // Equals IsFieldInRange(FNr, FName, Range).
  bool Contains(int32_t FNr, std::string_view FName) const;
  // Equals IsInRange(Value, Range).
  bool Matches(std::string_view Value) const;

 private:
  enum class Kind { All, Numbers, Names };
  bool MatchesItems(std::string_view value) const;
  bool PieceMatches(std::string_view piece, const TRangeItem& item, int64_t k) const;

  bool byNumber_ = false;  // the list as passed starts with a digit
  Kind kind_ = Kind::All;
  std::vector<TRangeItem> items_;  // number list: as written; name list: lowered
};

}  // namespace tablorn
