// The MySQL form of each Access function: one row per function and number of arguments.
#pragma once

#include <string_view>

namespace tablorn::engine::detail {

// One Access function called with `args` arguments (-1: any number). The
// form names the arguments {1} ... {9}, each may stand more than once (the
// arguments are expressions without side effects); an empty form means
// MySQL has none, and `reason` says why.
struct MysqlFunctionRow {
  std::string_view access;
  int args;
  std::string_view form;
  std::string_view reason = {};
};

// The row of `name` (any letter case) for `args` arguments; null when no
// row names the function with that many arguments.
const MysqlFunctionRow* FindMysqlFunction(std::string_view name, int args);

// Some row names the function, whatever its number of arguments.
bool IsMysqlFunctionName(std::string_view name);

}  // namespace tablorn::engine::detail
