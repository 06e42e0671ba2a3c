#include <string>

#include "app/tablorn.h"
#include "source/field.h"
#include "source/query.h"
#include "ulib/text.h"

namespace tablorn {

// One line per row, every column followed by a TAB; a rejected row leaves an
// empty line so that lines and rows correspond.
void TTablorn::ExportTab() {
  PlanColumns();
  const int count = FQuery->FieldCount();
  std::string line;
  if (Contains(pType, "HEAD")) {
    if (!pProjId.empty()) line.append("PROJID\t");
    for (int k = 0; k < count; ++k) {
      if (FColumns[k].exported) line.append(FColumns[k].name).append("\t");
    }
    FOutput.Add(line);
  }
  for (; !FQuery->Eof(); FQuery->Next()) {
    FProgress.Row();
    line.clear();
    if (ExportRow()) {
      if (!pProjId.empty()) line.append(pProjId).append("\t");
      for (int k = 0; k < count; ++k) {
        if (!FColumns[k].exported) continue;
        FQuery->Fields(k).AppendAsString(line);
        line += '\t';
      }
    }
    FOutput.Add(line);
  }
}

}  // namespace tablorn
