// Setting and looking up the entries of a parameter list.
#include "app/param_list.h"

#include "ulib/text.h"

namespace tablorn {

void TParamList::Values(std::string_view name, std::string_view value) {
  std::string entry;
  entry.reserve(name.size() + 1 + value.size());
  entry.append(name).append("=").append(value);
  const int i = IndexOfName(name);
  if (i >= 0) {
    items_[static_cast<size_t>(i)] = std::move(entry);
  } else {
    items_.push_back(std::move(entry));
  }
}

std::string TParamList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  return i >= 0 ? std::string(ValueFromIndex(i)) : std::string();
}

int TParamList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameTextAscii(Names(i), name)) return i;
  }
  return -1;
}

std::string_view TParamList::Names(int i) const {
  std::string_view entry = items_[static_cast<size_t>(i)];
  const size_t eq = entry.find('=');
  return eq == std::string_view::npos ? std::string_view() : entry.substr(0, eq);
}

std::string_view TParamList::ValueFromIndex(int i) const {
  std::string_view entry = items_[static_cast<size_t>(i)];
  const size_t eq = entry.find('=');
  return eq == std::string_view::npos ? entry : entry.substr(eq + 1);
}

}  // namespace tablorn
