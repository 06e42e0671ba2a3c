// Field lists: which columns a list of numbers, ranges or names selects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ulib/codepage.h"

namespace tablorn {

// A field list, parsed once: "*" (or nothing) for every column, else
// comma-separated column numbers with ranges lo-hi or lo..hi, or column
// names (letter case aside, also in their StrFieldName form); the first
// character decides which. Blanks are ignored. Ranges are decided
// arithmetically, so a span of billions costs nothing.
class TFieldList {
 public:
  explicit TFieldList(std::string_view Range);

  // The column with number FNr (first column 1) and name FName is in the
  // list; names are read in the given code page.
  bool Contains(int32_t FNr, std::string_view FName, const CodePage& codePage) const;
  // The list as it was given.
  const std::string& Text() const { return text_; }

 private:
  // One item of a number list with its ranges written out: a text as
  // written, or the run of the numbers first..last in plain decimal that a
  // range puts between its bounds.
  struct TRangeItem {
    std::string text;
    int64_t first = 0;
    int64_t last = -1;
    bool isRun = false;
  };
  enum class Kind { All, Numbers, Names };
  static std::vector<TRangeItem> ParseRangeItems(std::string_view Range);
  // "," + value + "," occurs in the list with its ranges written out.
  bool Matches(std::string_view Value, const CodePage& codePage) const;
  bool MatchesItems(std::string_view value) const;
  bool PieceMatches(std::string_view piece, const TRangeItem& item, int64_t k) const;

  std::string text_;
  bool byNumber_ = false;  // the list as passed starts with a digit
  Kind kind_ = Kind::All;
  std::vector<TRangeItem> items_;  // number list: as written; name list: lowered
};

}  // namespace tablorn
