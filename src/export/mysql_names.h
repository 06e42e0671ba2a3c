// Table and column names as they can stand in MySQL and MariaDB statements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/name_rule.h"
#include "ulib/codepage.h"

namespace tablorn {

// Names in MySQL and MariaDB statements. A plain identifier (a letter or
// "_", then letters, digits, "_" and "$") that is not a reserved word stands
// as it is; any other name goes between backquotes, with every backquote
// inside it doubled.

// The name has the form of a plain identifier; reserved words included.
bool IsPlainMySqlName(std::string_view name);

// The name between backquotes, inner backquotes doubled.
std::string BackquoteMySqlName(std::string_view name);

// The name as it can stand in a statement: unchanged when it is plain and
// not reserved, otherwise between backquotes.
std::string MySqlIdentifier(std::string_view name);

// The target table of INSERT statements as the user named it. A name, or a
// qualified name db.table, whose parts are plain or already between
// backquotes keeps its form, a reserved part getting backquotes; any other
// text is one name between backquotes.
std::string MySqlTableName(std::string_view name);

// The identifiers of the column list of an INSERT statement, one for each
// result column name, in order: the output names of column_names.h. Under
// kIdentifier an original name (its identifier form was empty) and a
// reserved word are between backquotes; under kOriginal every name that is
// no plain identifier or is reserved.
std::vector<std::string> MySqlColumnList(const std::vector<std::string>& names, NameRule rule, const CodePage& codePage,
                                         const std::vector<std::string>& taken = {});

}  // namespace tablorn
