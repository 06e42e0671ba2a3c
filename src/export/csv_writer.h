// The CSV writer: rows as comma-separated values after a line of column names.
#pragma once

namespace tablorn {

struct WriterContext;

// ExportCsv: a line of the result's column names (PROJID first when the
// export has a project id), then one line per row that the row filter lets
// through, from the current row to the end. Fields are joined by the
// separator and quoted by AppendCsvField; NULL is an empty field, numbers
// have a decimal point, Yes/No is 1 or 0, dates are ISO 8601 (or the
// locale's), binary values hexadecimal digits. An export without any
// column to write is an error.
void ExportCsv(const WriterContext& context);

}  // namespace tablorn
