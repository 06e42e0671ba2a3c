// The texts of one export's settings, as the user gave them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tablorn {

// The key list that names no field, pKeys before it is set:
// "§this-is-not-a-key§" in UTF-8.
inline constexpr std::string_view kNoKeyMarker = "\xC2\xA7this-is-not-a-key\xC2\xA7";

// The settings one export needs, the export's own and the global ones that
// shape its output, as texts; PlanExport (export/export_plan.h) reads them
// into the typed plan the writers get. Field lists use the syntax of
// export/field_list.h.
struct ExportSettings {
  std::string pSql;                   // the statement, echoed in INSERT comment lines
  std::string pType;                  // output type (export/output_type.h)
  std::string pTable;                 // target table of the INSERT statements
  std::string pProjId;                // when not empty, an extra first column
  int32_t pMod = 0;                   // rows per INSERT statement; 0 fails at the first row
  std::string pFields;                // columns to write
  std::string pKeys;                  // key columns, left out of the update list
  std::string pLength0;               // columns that must not be empty for a row to be written
  std::string pNull;                  // columns whose empty text becomes NULL
  std::string pBools;                 // columns whose True/False become 1/0
  std::string pNr12;                  // one column name: values shortened to 12 characters
  std::string pNames = "identifier";  // column names: identifier or original (export/name_rule.h)
  std::string pSeparator = ",";       // CSV field separator (export/csv_options.h)
  std::string pCsvDates = "iso";      // CSV dates: iso or locale

  bool operator==(const ExportSettings&) const = default;
};

}  // namespace tablorn
