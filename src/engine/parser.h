#pragma once

#include <memory>
#include <string_view>

#include "engine/syntax.h"

namespace tablorn::engine::detail {

// Parses one Access SELECT statement (UNION included, one trailing ";"
// allowed). Throws tablorn::Error with the position of a syntax error.
std::shared_ptr<Query> ParseStatement(std::string_view sql);

}  // namespace tablorn::engine::detail
