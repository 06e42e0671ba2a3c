#pragma once

#include <string>
#include <vector>

#include "app/param_list.h"

namespace tablorn::test {

// The entries of a parameter list, for comparing in one go.
inline std::vector<std::string> Entries(const TParamList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

}  // namespace tablorn::test
