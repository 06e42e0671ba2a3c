// The MySQL back end's parts: the refusal it throws and its translators of expressions, patterns and queries.
#pragma once

#include <string>
#include <string_view>

#include "engine/syntax.h"

namespace tablorn::engine::detail {

// Thrown where the statement uses something MySQL has no equivalent for.
struct MysqlRefusal {
  std::string reason;
};

// `name` between backquotes, inner backquotes doubled.
std::string MysqlName(std::string_view name);

// A text as a MySQL string literal that reads the same under every SQL
// mode: a text with a backslash or a control character as a hexadecimal
// literal of the utf8mb4 character set.
std::string MysqlText(std::string_view text);

// value [NOT] LIKE pattern with the pattern an Access text: * ? and
// single-character brackets by LIKE, # and sets by REGEXP.
std::string MysqlLike(const std::string& value, std::string_view pattern, bool negated);

std::string MysqlExpression(const Expr& e);
std::string MysqlQuery(const Query& q, bool inExpression);

}  // namespace tablorn::engine::detail
