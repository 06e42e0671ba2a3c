// One field of a CSV line: when and how a value is enclosed in double quotes.
#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// Appends a present value's text as one field. It is enclosed in double
// quotes, each double quote inside doubled, when it holds the separator, a
// double quote, CR or LF, when it begins or ends with a blank or TAB (which
// readers that trim unquoted fields would lose), and when it is empty (so
// that it differs from NULL, which the caller writes as nothing). Every
// other text is written as it is.
void AppendCsvField(std::string& out, std::string_view text, char separator);

}  // namespace tablorn
