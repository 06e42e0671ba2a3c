// The known names closest to a mistyped one, for a "did you mean" hint.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tablorn {

// The edits (a byte inserted, removed or replaced, or two neighbours
// swapped) that make one text the other, letters A to Z compared without
// case.
size_t EditDistance(std::string_view a, std::string_view b);

// The names of `known` nearest to `name`, in their order, when they are
// close enough to be a typing slip: one edit for a name of three to five
// bytes, two for a longer one, none for a shorter one (any one- or
// two-letter name is one edit from most short options). Empty when none is.
std::vector<std::string_view> NearestNames(std::string_view name, std::span<const std::string_view> known);

}  // namespace tablorn
