#pragma once

namespace tablorn {

class LineSink;
class RecordSource;
class TProgress;
struct ExportSettings;

// ExportTab: the rows of an open record source, from the current one to the
// end, as tab-separated lines; a header line of column names first when
// pType contains "HEAD". Every written column is followed by a TAB, values
// are written as their text unchanged, and a row that the row filter
// rejects leaves an empty line, so that lines and rows correspond.
void ExportTab(RecordSource& source, const ExportSettings& settings, LineSink& out, TProgress& progress);

}  // namespace tablorn
