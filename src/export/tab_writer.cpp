#include "export/tab_writer.h"

#include <string>

#include "export/export_settings.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/output_type.h"
#include "export/progress.h"
#include "records/record_source.h"

namespace tablorn {

void ExportTab(RecordSource& source, const ExportSettings& settings, LineSink& out, TProgress& progress) {
  const ColumnPlan plan(source, settings);
  const std::string& projId = settings.pProjId;
  std::string line;
  if (HasTypeWord(settings.pType, "HEAD")) {
    if (!projId.empty()) line.append("PROJID\t");
    for (const ColumnSelection& column : plan.Columns()) {
      if (column.exported) line.append(column.name).append("\t");
    }
    out.Add(line);
  }
  std::string scratch;
  for (; !source.Eof(); source.Next()) {
    progress.Row();
    line.clear();
    if (plan.ExportRow(scratch)) {
      if (!projId.empty()) line.append(projId).append("\t");
      for (const ColumnSelection& column : plan.Columns()) {
        if (!column.exported) continue;
        column.field->AppendAsString(line);
        line += '\t';
      }
    }
    out.Add(line);
  }
}

}  // namespace tablorn
