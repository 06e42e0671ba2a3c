// Date-time values of the ODBC date and time structures.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include "format/date_time.h"

namespace tablorn {

// Date-time values of the ODBC date and time structures. Invalid dates fail
// with "%d-%d-%d is not a valid date specification", invalid times of a
// timestamp with "%d:%d:%d.%d is not a valid time specification".
TDateTime DateValue(const SQL_DATE_STRUCT& date);
// Not validated: an hour of 24 or more gives a day or more.
TDateTime TimeValue(const SQL_TIME_STRUCT& time);
TDateTime TimestampValue(const SQL_TIMESTAMP_STRUCT& timestamp);

}  // namespace tablorn
