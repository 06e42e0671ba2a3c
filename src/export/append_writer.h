// The APPEND writer: the statement itself.
#pragma once

namespace tablorn {

struct WriterContext;

// ExportAppend: a "#" line, then the statement as it was given; the
// database is not read.
void ExportAppend(const WriterContext& context);

}  // namespace tablorn
