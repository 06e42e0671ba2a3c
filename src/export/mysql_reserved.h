// Whether MySQL or MariaDB reserves a word.
#pragma once

#include <string_view>

namespace tablorn {

// True when MySQL 8.0 or MariaDB 10.11 reserve the word, so that it can
// stand as a table or column name only in backquotes. Letters compare
// without regard to case.
bool IsMySqlReservedWord(std::string_view word);

}  // namespace tablorn
