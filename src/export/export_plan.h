// The plan of one export: its settings read once into typed values.
#pragma once

#include <cstdint>
#include <string>

#include "export/csv_options.h"
#include "export/export_settings.h"
#include "export/field_list.h"
#include "export/name_rule.h"
#include "export/output_type.h"

namespace tablorn {

// The lists that select and shape the columns, parsed once per export.
struct ColumnLists {
  TFieldList fields;   // columns to write
  TFieldList keys;     // key columns, left out of the update list
  TFieldList length0;  // columns that must not be empty for a row to be written; none when its text is empty
  TFieldList null;     // columns whose empty text becomes NULL
  TFieldList bools;    // columns whose True/False become 1/0
  std::string nr12;    // one column name: values shortened to 12 characters; none when empty
};

// Everything a writer reads of one export.
struct ExportPlan {
  OutputType type;
  std::string sql;           // the statement, echoed in INSERT comment lines
  std::string table;         // target table of the INSERT statements
  std::string projId;        // when not empty, an extra first column
  int32_t rowsPerStatement;  // rows per INSERT statement; 0 fails at the first row
  ColumnLists lists;
  CsvOptions csv;  // separator and date form of the CSV output
  NameRule names;  // how INSERT and TAB/HEAD name the columns
};

ColumnLists ColumnListsOf(const ExportSettings& settings);

// The plan of the settings, the type read against the writer registry.
// Throws a run error for a CSV option that cannot be used (ParseCsvOptions),
// whatever the type, so that a mistaken value never goes unnoticed.
ExportPlan PlanExport(const ExportSettings& settings);

}  // namespace tablorn
