// The TAB writer: rows as tab-separated lines.
#include "export/tab_writer.h"

#include <string>
#include <vector>

#include "export/column_names.h"
#include "export/export_plan.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/locale_text.h"
#include "export/progress.h"
#include "export/writer_registry.h"
#include "format/regional_settings.h"
#include "records/record_source.h"

namespace tablorn {
namespace {

// The header's names of the exported columns: the same names the INSERT
// writer gives them, without backquotes.
std::vector<OutputName> HeaderNames(const ColumnPlan& plan, const ExportPlan& exportPlan, const CodePage& codePage) {
  std::vector<std::string> names;
  for (const ColumnSelection& column : plan.Columns()) {
    if (column.exported) names.push_back(column.field->FieldName());
  }
  std::vector<std::string> taken;
  if (!exportPlan.projId.empty()) taken.emplace_back("projid");
  return OutputColumnNames(names, exportPlan.names, codePage, taken);
}

}  // namespace

void ExportTab(const WriterContext& context) {
  RecordSource& source = *context.source;
  LineSink& out = context.out;
  const ColumnPlan plan(source, context.plan.lists, context.regional.codePage);
  const std::string& projId = context.plan.projId;
  std::string line;
  if (context.plan.type.head) {
    if (!projId.empty()) line.append("PROJID\t");
    for (const OutputName& column : HeaderNames(plan, context.plan, context.regional.codePage)) {
      line.append(column.name).append("\t");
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
