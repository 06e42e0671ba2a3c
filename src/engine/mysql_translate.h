// Access statements written as MySQL 8 / MariaDB 10.11 statements, and the saved queries of a file as views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_record_source.h"
#include "engine/translate.h"

namespace tablorn::engine {

// The MySQL text of an Access statement, or why it has none.
struct MysqlStatement {
  std::string sql;                   // without a trailing ";"; empty when refused
  std::string reason;                // what MySQL cannot say; empty when translated
  std::string engineError;           // set with `reason` where the engine cannot run the statement either
  std::vector<std::string> columns;  // the result's column names, as the engine names them
  std::vector<std::string> uses;     // the saved queries it reads, as the file names them
};

// Writes one Access SELECT statement (UNION included) as MySQL SQL over the
// tables as the DUMP output creates them: names between backquotes,
// literals in MySQL's form, Access's operators and functions by the MySQL
// forms that compute the same for the kinds of their operands (the kinds
// the engine infers from the schema), texts compared without regard to
// case. A Yes/No value is Access's -1 or 0. A statement using something
// MySQL has no equivalent for (a crosstab, parameters, a form's value, a
// function without a MySQL form) is refused with the reason. Throws
// tablorn::Error for a syntax error. `savedQuery`: the text of a saved
// query, whose LIKE patterns read % and _ as themselves, as Access does.
MysqlStatement TranslateToMysql(std::string_view accessSql, const SchemaProvider& schema,
                                const RegionalSettings& regional, bool savedQuery = false);

// The same for a statement against the file of `settings` (texts in the
// system code page of its regional settings, in and out); a statement the
// engine cannot run (an unknown table or column ...) throws its error.
MysqlStatement TranslateToMysql(const EngineSettings& settings, std::string_view accessSql);

// MySQL takes it as the name of a view or a column: 1 to 64 characters,
// not ending in a blank.
bool MysqlCanName(std::string_view name);

// A saved query of the file as a MySQL view: a select or union query that
// translates, or the reason it does not become one.
struct MysqlView {
  std::string name;
  bool hidden = false;    // a "~sq_" query: the record source of a form or report
  bool selecting = true;  // a select, union or crosstab query; false: it changes data or is no SELECT
  std::string kind;       // "select", "union", "crosstab", "update", "pass-through" ...
  MysqlStatement statement;
};

// Every saved query of the file, in catalog order; texts in UTF-8.
std::vector<MysqlView> MysqlViews(const EngineSettings& settings);

}  // namespace tablorn::engine
