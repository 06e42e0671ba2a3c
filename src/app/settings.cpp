// The texts of one export's settings, taken from the run's settings.
#include "app/settings.h"

namespace tablorn {

ExportSettings ExportSettingsOf(const TSettings& settings) {
  const GlobalSettings& global = settings.global;
  const PerExportSettings& perExport = settings.perExport;
  ExportSettings out;
  out.pSql = perExport.pSql;
  out.pType = global.pType;
  out.pTable = perExport.pTable;
  out.pProjId = global.pProjId;
  out.pMod = global.pMod;
  out.pFields = perExport.pFields;
  out.pKeys = perExport.pKeys;
  out.pLength0 = perExport.pLength0;
  out.pNull = perExport.pNull;
  out.pBools = perExport.pBools;
  out.pNr12 = perExport.pNr12;
  out.pNames = perExport.pNames;
  out.pSeparator = global.pSeparator;
  out.pCsvDates = global.pCsvDates;
  return out;
}

}  // namespace tablorn
