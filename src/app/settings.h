// The settings of a run: those of one export, and those that hold for the rest of the run.
#pragma once

#include <cstdint>
#include <string>

#include "export/export_settings.h"

namespace tablorn {

// The settings of one export. Before every configuration section they are
// given back their initial values, so that a section describes one export
// on its own.
struct PerExportSettings {
  std::string pSql;      // the statement
  std::string pTable;    // target table of INSERT statements
  std::string pFields;   // columns to export
  std::string pKeys;     // key columns, left out of the update list
  std::string pLength0;  // columns that must not be empty for a row to be written
  std::string pNull;     // columns whose empty text becomes NULL
  std::string pBools;    // columns whose True/False become 1/0
  std::string pNr12;     // the column shortened to 12 identifier characters
  std::string pNames;    // column names: identifier or original
  std::string pParams;   // values of the statement's parameters, one "name=value" a line
};

// The settings that keep their value for the rest of the run once set, by
// the command line or by a configuration section.
struct GlobalSettings {
  std::string pOutputFile;  // empty: standard output
  bool pVerbose = false;    // long help
  std::string pTS;          // put in place of %timestamp
  int32_t pMod = 0;         // rows per INSERT statement
  std::string pMdb;         // the database file
  std::string pDriver;      // ODBC driver name
  std::string pUser;
  std::string pPassword;
  std::string pType;       // output type
  std::string pSeparator;  // CSV field separator
  std::string pCsvDates;   // CSV dates: iso or locale
  std::string pProjId;     // put in place of %projid, and an extra column
  std::string configFile;  // the configuration file, from the command line only
  bool help = false;       // help mode: the banner goes with the help
};

// Every setting of a run: one value, its two parts told apart. The option
// table (app/option_table.h) gives the initial values and is the only thing
// that changes them.
struct TSettings {
  GlobalSettings global;
  PerExportSettings perExport;
};

// What the writers read of the settings.
ExportSettings ExportSettingsOf(const TSettings& settings);

}  // namespace tablorn
