// The TAB writer: rows as tab-separated lines.
#pragma once

namespace tablorn {

struct WriterContext;

// ExportTab: the rows of the open record source, from the current one to
// the end, as tab-separated lines; a header line of column names first when
// the type says HEAD. Every written column is followed by a TAB, values are
// written as their text unchanged, and a row that the row filter rejects
// leaves an empty line, so that lines and rows correspond.
void ExportTab(const WriterContext& context);

}  // namespace tablorn
