#include <cstdint>
#include <string>

#include "app/tablorn.h"
#include "format/number_text.h"
#include "source/field.h"
#include "source/query.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {

// INSERT statements in the MySQL dialect, a batch of rows each, every one
// preceded by a comment line.
void TTablorn::ExportInsert() {
  PlanColumns();
  const int count = FQuery->FieldCount();

  const std::string ignorePart = Contains(pType, "IGNORE") ? " ignore" : "";
  std::string columnList = pProjId.empty() ? "" : "projid,";
  std::string updateList;
  bool firstColumn = true;
  bool firstUpdate = true;
  for (int k = 0; k < count; ++k) {
    const ColumnSelection& plan = FColumns[k];
    if (!plan.exported) continue;
    if (!firstColumn) columnList += ',';
    columnList += plan.name;
    firstColumn = false;
    if (plan.key) continue;
    if (!firstUpdate) updateList += ',';
    updateList.append(plan.name).append("=values(").append(plan.name).append(")");
    firstUpdate = false;
  }
  const std::string updateClause = Contains(pType, "DUPL") ? "\r\n ON DUPLICATE KEY UPDATE " + updateList : "";
  const std::string head = "INSERT" + ignorePart + " into " + pTable + " (" + columnList + ") VALUES \r\n";

  std::string pending;
  const auto writeStatement = [&](const std::string& comment) {
    FOutput.Add(comment);
    FOutput.Add({head, pending, updateClause, ";"});
    pending.clear();
  };

  int64_t rows = 0;
  for (; !FQuery->Eof(); FQuery->Next()) {
    FProgress.Row();
    ++rows;
    if (pMod == 0) {
      // Rows stream from the driver: a failure to read a later row is still
      // the one the user sees, as when every row was read before writing.
      while (!FQuery->Eof()) FQuery->Next();
      throw Error("Division by zero");
    }
    if (rows % pMod == 0 && !pending.empty()) writeStatement("# " + pSql + " -- " + IntToStr(rows));
    if (!ExportRow()) continue;
    if (!pending.empty()) pending.append(",\r\n");
    pending.append(" (");
    if (!pProjId.empty()) pending.append(pProjId).append(",");
    bool firstValue = true;
    for (int k = 0; k < count; ++k) {
      if (!FColumns[k].exported) continue;
      if (!firstValue) pending += ',';
      AppendQuotedValue(pending, FQuery->Fields(k), FColumns[k]);
      firstValue = false;
    }
    pending += ')';
  }
  if (!pending.empty()) writeStatement("# --" + IntToStr(rows) + "  # " + pSql);
}

}  // namespace tablorn
