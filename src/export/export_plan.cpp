// The plan of one export: its settings read once into typed values.
#include "export/export_plan.h"

#include "export/writer_registry.h"

namespace tablorn {

// Turns the settings' texts into typed values; PlanExport builds on ColumnListsOf, which
// SelectColumn also calls by itself, parsing all five lists anew each time.
ColumnLists ColumnListsOf(const ExportSettings& settings) {
  return {TFieldList(settings.pFields), TFieldList(settings.pKeys),  TFieldList(settings.pLength0),
          TFieldList(settings.pNull),   TFieldList(settings.pBools), settings.pNr12};
}

ExportPlan PlanExport(const ExportSettings& settings) {
  // Values bind by position, so their order must follow ExportPlan's members: swapping the
  // neighbouring strings pSql, pTable and pProjId would still compile.
  return {ParseOutputType(settings.pType, WriterRegistry()),
          settings.pSql,
          settings.pTable,
          settings.pProjId,
          settings.pMod,
          ColumnListsOf(settings),
          ParseCsvOptions(settings.pSeparator, settings.pCsvDates),
          ParseNameRule(settings.pNames)};
}

}  // namespace tablorn
