// Date and time values as MySQL literals, whatever the locale.
#pragma once

#include <string>

#include "format/date_time.h"
#include "records/field_type.h"

namespace tablorn {

// The date and time kinds: their values are written as MySQL literals.
bool IsDateTimeKind(TFieldType kind);

// Appends the ISO 8601 text of a date or time value, whatever the locale:
// HH:MM:SS for ftTime, and for ftDate and ftDateTime YYYY-MM-DD followed by
// a blank and the time unless the time is exactly midnight (a date column's
// value keeps a time it has); a time with milliseconds gets them as ".fff".
void AppendMySqlDateTimeText(std::string& out, TFieldType kind, TDateTime value);

// The same text between single quotes: the MySQL literal.
void AppendMySqlDateTime(std::string& out, TFieldType kind, TDateTime value);

}  // namespace tablorn
