// Parsing one Access SELECT statement into its syntax tree.
#pragma once

#include <memory>
#include <string_view>

#include "engine/syntax.h"
#include "format/format_settings.h"

namespace tablorn::engine::detail {

// The most nodes on a path through one expression tree: deeper trees are
// refused with the message for deep nesting. Each node becomes at most a
// few levels of SQLite's expression tree, which allows 1000.
constexpr size_t kMaxExpressionHeight = 200;
// The most levels the translator descends through a statement's nested
// expressions, queries and saved queries together.
constexpr size_t kMaxTranslationDepth = 2 * kMaxExpressionHeight;

// Parses one Access SELECT statement (UNION included, one trailing ";"
// allowed). Date literals may name months and AM/PM as `settings` do (in
// UTF-8, as `sql`). Throws tablorn::Error with the position of a syntax
// error.
std::shared_ptr<Query> ParseStatement(std::string_view sql, const TFormatSettings& settings);

}  // namespace tablorn::engine::detail
