// The longest text the engine's functions and operators make.
#pragma once

#include <cstddef>
#include <string>

#include "engine/function_args.h"

namespace tablorn::engine::detail {

// 8 MiB of UTF-8 (as many characters of Western text): a call with many
// text arguments at the limit still fits in a few hundred megabytes, where
// Access's own bound for a computed text (about 2 billion characters) would
// not fit in memory at all.
constexpr size_t kMaxTextBytes = size_t{8} << 20;

// Fails the call with VBA's "Out of string space" when a text of `bytes`
// would pass the limit; called before the text is built.
inline void RequireTextSize(const Args& a, size_t bytes) {
  if (bytes > kMaxTextBytes) {
    a.Fail("Out of string space: the text would hold " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxTextBytes) + " the engine makes");
  }
}

}  // namespace tablorn::engine::detail
