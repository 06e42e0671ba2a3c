// An ordered list of "name=value" entries whose names compare without case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tablorn {

// An ordered list of "name=value" entries whose names compare without regard
// to case. Entries keep the position of their first appearance.
class TParamList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }
  void Add(std::string entry) { items_.push_back(std::move(entry)); }
  const std::string& operator[](int i) const { return items_[static_cast<size_t>(i)]; }

  // Sets name N to value V: replaces the first entry named N in place (with
  // N in the case just given) or appends one. An empty V keeps the entry.
  void Values(std::string_view name, std::string_view value);
  std::string Values(std::string_view name) const;

  // Position of the first entry with the given name, or -1.
  int IndexOfName(std::string_view name) const;

  // The text before / after the first "=" of entry i; an entry without "="
  // has the empty name and is all value.
  std::string_view Names(int i) const;
  std::string_view ValueFromIndex(int i) const;

 private:
  std::vector<std::string> items_;
};

}  // namespace tablorn
