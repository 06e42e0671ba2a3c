#include "export/insert_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_settings.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/output_type.h"
#include "export/progress.h"
#include "export/quote_field.h"
#include "format/number_text.h"
#include "records/record_source.h"
#include "ulib/error.h"
#include "export/mysql_names.h"

namespace tablorn {
namespace {

// The parts every statement of an export repeats.
struct StatementFrame {
  std::string head;          // "INSERT ... VALUES " and CR LF
  std::string updateClause;  // CR LF " ON DUPLICATE KEY UPDATE " and the list, or empty
};

// The identifiers of the exported columns, after projid when it is written.
std::vector<std::string> ColumnIdentifiers(const ColumnPlan& plan, const ExportSettings& settings) {
  std::vector<std::string> names;
  for (const ColumnSelection& column : plan.Columns()) {
    if (column.exported) names.push_back(column.field->FieldName());
  }
  if (names.empty()) {
    // A statement without columns would load rows of defaults, or nothing.
    throw Error("No column to write into table " + settings.pTable + ": the field list \"" + settings.pFields +
                "\" selects no column of the result that can be exported");
  }
  std::vector<std::string> taken;
  if (!settings.pProjId.empty()) taken.emplace_back("projid");
  return MySqlColumnList(names, taken);
}

StatementFrame FrameOf(const ColumnPlan& plan, const ExportSettings& settings) {
  const std::vector<std::string> identifiers = ColumnIdentifiers(plan, settings);
  std::string columnList = settings.pProjId.empty() ? "" : "projid,";
  std::string updateList;
  size_t next = 0;
  for (const ColumnSelection& column : plan.Columns()) {
    if (!column.exported) continue;
    const std::string& name = identifiers[next++];
    if (next > 1) columnList += ',';
    columnList += name;
    if (column.key) continue;
    if (!updateList.empty()) updateList += ',';
    updateList.append(name).append("=values(").append(name).append(")");
  }
  // With every column a key, an assignment of a column to itself keeps
  // existing rows as they are and gives the clause the list it needs.
  if (updateList.empty()) updateList = identifiers.front() + "=" + identifiers.front();
  const std::string ignorePart = HasTypeWord(settings.pType, "IGNORE") ? " ignore" : "";
  StatementFrame frame;
  frame.head =
      "INSERT" + ignorePart + " into " + MySqlTableName(settings.pTable) + " (" + columnList + ") VALUES \r\n";
  if (HasTypeWord(settings.pType, "DUPL")) frame.updateClause = "\r\n ON DUPLICATE KEY UPDATE " + updateList;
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
