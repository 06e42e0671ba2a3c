// The INSERT writer: rows as MySQL INSERT statements.
#include "export/insert_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_plan.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/mysql_names.h"
#include "export/progress.h"
#include "export/quote_field.h"
#include "export/writer_registry.h"
#include "format/number_text.h"
#include "format/regional_settings.h"
#include "records/record_source.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// The parts every statement of an export repeats.
struct StatementFrame {
  std::string head;          // "INSERT ... VALUES " and CR LF
  std::string updateClause;  // CR LF " ON DUPLICATE KEY UPDATE " and the list, or empty
};

// The identifiers of the exported columns, after projid when it is written.
std::vector<std::string> ColumnIdentifiers(const ColumnPlan& plan, const ExportPlan& exportPlan,
                                           const CodePage& codePage) {
  std::vector<std::string> names;
  for (const ColumnSelection& column : plan.Columns()) {
    if (column.exported) names.push_back(column.field->FieldName());
  }
  if (names.empty()) {
    // A statement without columns would load rows of defaults, or nothing.
    throw Error("No column to write into table " + exportPlan.table + ": the field list \"" +
                exportPlan.lists.fields.Text() + "\" selects no column of the result that can be exported");
  }
  std::vector<std::string> taken;
  if (!exportPlan.projId.empty()) taken.emplace_back("projid");
  return MySqlColumnList(names, exportPlan.names, codePage, taken);
}

StatementFrame FrameOf(const ColumnPlan& plan, const ExportPlan& exportPlan, const CodePage& codePage) {
  const std::vector<std::string> identifiers = ColumnIdentifiers(plan, exportPlan, codePage);
  std::string columnList = exportPlan.projId.empty() ? "" : "projid,";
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
  const std::string ignorePart = exportPlan.type.ignore ? " ignore" : "";
  StatementFrame frame;
  frame.head =
      "INSERT" + ignorePart + " into " + MySqlTableName(exportPlan.table) + " (" + columnList + ") VALUES \r\n";
  if (exportPlan.type.duplicate) frame.updateClause = "\r\n ON DUPLICATE KEY UPDATE " + updateList;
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

void ExportInsert(const WriterContext& context) {
  RecordSource& source = *context.source;
  LineSink& out = context.out;
  const ExportPlan& exportPlan = context.plan;
  const ColumnPlan plan(source, exportPlan.lists, context.regional.codePage);
  const StatementFrame frame = FrameOf(plan, exportPlan, context.regional.codePage);
  std::string pending;
  const auto writeStatement = [&](std::string_view comment) {
    out.Add(comment);
    out.Add({frame.head, pending, frame.updateClause, ";"});
    pending.clear();
  };

  ValueQuoter quoter(context.regional);
  int64_t rows = 0;
  for (; !source.Eof(); source.Next()) {
    context.progress.Row();
    ++rows;
    if (exportPlan.rowsPerStatement == 0) {
      // Rows stream from the driver: a failure to read a later row is still
      // the one the user sees, as when every row was read before writing.
      while (!source.Eof()) source.Next();
      throw Error("Division by zero");
    }
    if (rows % exportPlan.rowsPerStatement == 0 && !pending.empty()) {
      writeStatement("# " + exportPlan.sql + " -- " + IntToStr(rows));
    }
    if (plan.ExportRow()) AppendTuple(pending, plan, exportPlan.projId, quoter);
  }
  if (!pending.empty()) writeStatement("# --" + IntToStr(rows) + "  # " + exportPlan.sql);
}

}  // namespace tablorn
