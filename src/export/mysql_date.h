#pragma once

#include <string>

#include "format/date_time.h"
#include "records/field_type.h"

namespace tablorn {

// The date and time kinds: their values are written as MySQL literals.
bool IsDateTimeKind(TFieldType kind);

// Appends the MySQL literal of a date or time value, whatever the locale:
// 'HH:MM:SS' for ftTime, and for ftDate and ftDateTime 'YYYY-MM-DD'
// followed by a blank and the time unless the time is exactly midnight (a
// date column's value keeps a time it has); a time with milliseconds gets
// them as ".fff".
void AppendMySqlDateTime(std::string& out, TFieldType kind, TDateTime value);

}  // namespace tablorn
