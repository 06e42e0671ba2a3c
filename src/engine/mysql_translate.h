// Access statements written as MySQL 8 / MariaDB 10.11 statements.
#pragma once

#include <string>
#include <string_view>

#include "format/format_settings.h"

namespace tablorn::engine {

// The MySQL text of an Access statement, or why it has none.
struct MysqlStatement {
  std::string sql;     // without a trailing ";"; empty when refused
  std::string reason;  // what MySQL cannot say; empty when translated
};

// Writes one Access SELECT statement (UNION included) as MySQL SQL: names
// between backquotes, literals in MySQL's form, Access's operators and
// functions by their MySQL equivalents. A statement using something MySQL
// has no equivalent for (a crosstab, parameters, a function without a
// MySQL form) is refused with the reason. Throws tablorn::Error for a
// syntax error.
MysqlStatement TranslateToMysql(std::string_view accessSql, const TFormatSettings& settings);

}  // namespace tablorn::engine
