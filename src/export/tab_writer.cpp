// The TAB writer: rows as tab-separated lines.
#include "export/tab_writer.h"

#include <string>

#include "export/export_plan.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/locale_text.h"
#include "export/progress.h"
#include "export/writer_registry.h"
#include "format/regional_settings.h"
#include "records/record_source.h"

namespace tablorn {

void ExportTab(const WriterContext& context) {
  RecordSource& source = *context.source;
  LineSink& out = context.out;
  const ColumnPlan plan(source, context.plan.lists, context.regional.codePage);
  const std::string& projId = context.plan.projId;
  std::string line;
  if (context.plan.type.head) {
    if (!projId.empty()) line.append("PROJID\t");
    for (const ColumnSelection& column : plan.Columns()) {
      if (column.exported) line.append(column.name).append("\t");
    }
    out.Add(line);
  }
  const LocaleTextWriter text(context.regional);
  for (; !source.Eof(); source.Next()) {
    context.progress.Row();
    line.clear();
    if (plan.ExportRow()) {
      if (!projId.empty()) line.append(projId).append("\t");
      for (const ColumnSelection& column : plan.Columns()) {
        if (!column.exported) continue;
        text.Append(line, *column.field);
        line += '\t';
      }
    }
    out.Add(line);
  }
}

}  // namespace tablorn
