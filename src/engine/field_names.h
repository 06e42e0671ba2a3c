// Unique names for the fields of a result, as ResultSet::UniqueFieldName gives them, in linear time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ulib/codepage.h"

namespace tablorn::engine::detail {

// Hands out each name in turn, or the first of name_1, name_2, ... not
// given yet, names compared as ResultSet compares them (SameFieldName):
// the names of the ODBC route, without its search over every field per
// name, which took minutes for tens of thousands of columns.
class FieldNames {
 public:
  explicit FieldNames(TextMode mode) : mode_(mode) {}
  std::string Unique(const std::string& name);

 private:
  bool Taken(const std::string& name, const std::string& key) const;
  void Take(std::string name, std::string key);

  TextMode mode_;
  // The names given, by a key that names equal to each other share.
  std::unordered_map<std::string, std::vector<std::string>> given_;
  // Per name asked for: the last suffix tried, where the next search starts.
  std::unordered_map<std::string, int> lastSuffix_;
};

}  // namespace tablorn::engine::detail
