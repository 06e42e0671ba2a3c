// The values of a dump as MySQL literals, exactly as the reader read them.
#pragma once

#include <string>

#include "export/dump_column_types.h"
#include "records/field_value.h"

namespace tablorn {

// Appends the literal of `value` for a column whose values are `kind`:
// NULL; whole numbers as digits; Yes/No as 1 or 0; Currency with its four
// decimals; Single and Double in the shortest digits that read back as the
// same number; Decimals as their digits; dates as 'YYYY-MM-DD hh:mm:ss[.fff]';
// texts between single quotes, unchanged (CR LF kept, a quote doubled), or
// as a hex literal of their UTF-8 bytes when they hold a backslash or NUL
// (so the literal means the same whatever the server's SQL mode);
// bytes as a hex literal. False when the value has no MySQL literal (an
// infinite or not-a-number double): NULL is appended instead.
bool AppendDumpValue(std::string& out, const FieldValue& value, DumpValueKind kind);

}  // namespace tablorn
