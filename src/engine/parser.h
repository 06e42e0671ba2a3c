// Parsing one Access SELECT statement into its syntax tree.
#pragma once

#include <memory>
#include <string_view>

#include "engine/syntax.h"
#include "format/format_settings.h"

namespace tablorn::engine::detail {

// Parses one Access SELECT statement (UNION included, one trailing ";"
// allowed). Date literals may name months and AM/PM as `settings` do (in
// UTF-8, as `sql`). Throws tablorn::Error with the position of a syntax
// error.
std::shared_ptr<Query> ParseStatement(std::string_view sql, const TFormatSettings& settings);

}  // namespace tablorn::engine::detail
