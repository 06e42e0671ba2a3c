// The table of output writers.
#include "export/writer_registry.h"

#include "export/append_writer.h"
#include "export/create_writer.h"
#include "export/csv_writer.h"
#include "export/dump_writer.h"
#include "export/insert_writer.h"
#include "export/mysql_statement_writer.h"
#include "export/tab_writer.h"
#include "export/tables_writer.h"

namespace tablorn {

std::span<const WriterRow> WriterRegistry() {
  static constexpr WriterRow kRows[] = {
      {"TAB", WordMatch::kAnywhere, "TAB, TAB/HEAD", ExportTab, true, false},
      {"CREATE", WordMatch::kWholeWord, "CREATE", ExportCreate, true, false},
      {"INSERT", WordMatch::kAnywhere, "INSERT, INSERT IGNORE, INSERT DUPLICATE", ExportInsert, true, false},
      {"APPEND", WordMatch::kAnywhere, "APPEND", ExportAppend, false, true},
      {"DUMP", WordMatch::kWholeWord, "DUMP", ExportDump, false, true, true},
      {"TABLES", WordMatch::kWholeWord, "TABLES", ExportTables, false, true, true},
      // Alone: the translated statement is the whole output.
      {"MYSQL", WordMatch::kWholeWord, "MYSQL", ExportMysqlStatement, false, true},
      // A whole word, so that no older type text changes meaning; alone,
      // since other lines in the output would make it no CSV file. Last,
      // so that a text naming APPEND too still runs APPEND as before.
      {"CSV", WordMatch::kWholeWord, "CSV", ExportCsv, true, true, false},
  };
  return kRows;
}

}  // namespace tablorn
