#pragma once

namespace tablorn {

class LineSink;
class RecordSource;
class TProgress;
struct ExportSettings;

// ExportInsert: the rows of an open record source, from the current one to
// the end, as INSERT statements in the MySQL dialect, pMod rows apart, each
// preceded by a comment line; "IGNORE" in pType writes INSERT ignore,
// "DUPL" adds ON DUPLICATE KEY UPDATE for the columns that are no keys.
// pMod 0 fails with "Division by zero" at the first row.
void ExportInsert(RecordSource& source, const ExportSettings& settings, LineSink& out, TProgress& progress);

}  // namespace tablorn
