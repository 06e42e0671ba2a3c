#pragma once

#include <cstdint>
#include <string>

namespace tablorn {

// The settings the writers read for one export: the export's own and the
// global ones that shape its output (type, project id, rows per statement).
// Field lists use the syntax of ulib/field_list.h.
struct ExportSettings {
  std::string pSql;      // the statement, echoed in INSERT comment lines
  std::string pType;     // output type; "HEAD", "IGNORE" and "DUPL" are looked for
  std::string pTable;    // target table of the INSERT statements
  std::string pProjId;   // when not empty, an extra first column
  int32_t pMod = 0;      // rows per INSERT statement; 0 fails at the first row
  std::string pFields;   // columns to write
  std::string pKeys;     // key columns, left out of the update list
  std::string pLength0;  // columns that must not be empty for a row to be written
  std::string pNull;     // columns whose empty text becomes NULL
  std::string pBools;    // columns whose True/False become 1/0
  std::string pNr12;     // one column name: values shortened to 12 characters

  bool operator==(const ExportSettings&) const = default;
};

}  // namespace tablorn
