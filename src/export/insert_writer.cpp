#include "export/insert_writer.h"

#include <cstdint>
#include <string>

#include "export/export_settings.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/progress.h"
#include "export/quote_field.h"
#include "format/number_text.h"
#include "source/record_source.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// The parts every statement of an export repeats.
struct StatementFrame {
  std::string head;          // "INSERT ... VALUES " and CR LF
  std::string updateClause;  // CR LF " ON DUPLICATE KEY UPDATE " and the list, or empty
};

StatementFrame FrameOf(const ColumnPlan& plan, const ExportSettings& settings) {
  std::string columnList = settings.pProjId.empty() ? "" : "projid,";
  std::string updateList;
  bool firstColumn = true;
  bool firstUpdate = true;
  for (const ColumnSelection& column : plan.Columns()) {
    if (!column.exported) continue;
    if (!firstColumn) columnList += ',';
    columnList += column.name;
    firstColumn = false;
    if (column.key) continue;
    if (!firstUpdate) updateList += ',';
    updateList.append(column.name).append("=values(").append(column.name).append(")");
    firstUpdate = false;
  }
  const std::string ignorePart = Contains(settings.pType, "IGNORE") ? " ignore" : "";
  StatementFrame frame;
  frame.head = "INSERT" + ignorePart + " into " + settings.pTable + " (" + columnList + ") VALUES \r\n";
  if (Contains(settings.pType, "DUPL")) frame.updateClause = "\r\n ON DUPLICATE KEY UPDATE " + updateList;
  return frame;
}

// Appends the tuple of the current row.
void AppendTuple(std::string& pending, const ColumnPlan& plan, const std::string& projId, ValueQuoter& quoter) {
  if (!pending.empty()) pending.append(",\r\n");
  pending.append(" (");
  if (!projId.empty()) pending.append(projId).append(",");
  bool firstValue = true;
  for (const ColumnSelection& column : plan.Columns()) {
    if (!column.exported) continue;
    if (!firstValue) pending += ',';
    quoter.Append(pending, *column.field, column);
    firstValue = false;
  }
  pending += ')';
}

}  // namespace

void ExportInsert(RecordSource& source, const ExportSettings& settings, LineSink& out, TProgress& progress) {
  const ColumnPlan plan(source, settings);
  const StatementFrame frame = FrameOf(plan, settings);
  std::string pending;
  const auto writeStatement = [&](std::string_view comment) {
    out.Add(comment);
    out.Add({frame.head, pending, frame.updateClause, ";"});
    pending.clear();
  };

  ValueQuoter quoter;
  std::string scratch;
  int64_t rows = 0;
  for (; !source.Eof(); source.Next()) {
    progress.Row();
    ++rows;
    if (settings.pMod == 0) {
      // Rows stream from the driver: a failure to read a later row is still
      // the one the user sees, as when every row was read before writing.
      while (!source.Eof()) source.Next();
      throw Error("Division by zero");
    }
    if (rows % settings.pMod == 0 && !pending.empty()) {
      writeStatement("# " + settings.pSql + " -- " + IntToStr(rows));
    }
    if (plan.ExportRow(scratch)) AppendTuple(pending, plan, settings.pProjId, quoter);
  }
  if (!pending.empty()) writeStatement("# --" + IntToStr(rows) + "  # " + settings.pSql);
}

}  // namespace tablorn
