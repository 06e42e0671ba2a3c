// The APPEND writer: the statement itself.
#include "export/append_writer.h"

#include "export/export_plan.h"
#include "export/line_sink.h"
#include "export/writer_registry.h"

namespace tablorn {

void ExportAppend(const WriterContext& context) {
  context.out.Add("#");
  context.out.Add(context.plan.sql);
}

}  // namespace tablorn
