// Warnings for settings that apply to no export.
#include "app/unused_settings.h"

#include <algorithm>
#include <string>

#include "app/console.h"
#include "app/option_table.h"
#include "export/export_plan.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// The per-export option of an entry, or nullptr. The statement option with
// no statement is left out: the missing statement is the reason itself,
// said by its own warning.
const OptionRow* PerExportOption(const TParamList& params, int i) {
  const OptionRow* row = FindOption(LowerAscii(params.Names(i)));
  if (row == nullptr || !IsPerExport(*row)) return nullptr;
  if (row->effect == OptionEffect::kStoreSql && Trim(params.ValueFromIndex(i)).empty()) return nullptr;
  return row;
}

}  // namespace

void WarnOfCommandLineLeftovers(const TParamList& commandLine) {
  for (int i = 0; i < commandLine.Count(); ++i) {
    if (PerExportOption(commandLine, i) == nullptr) continue;
    WriteWarning("option \"" + std::string(commandLine.Names(i)) +
                 "\" applies to no export: the command line runs no export of its own (that needs --sql and a "
                 "database on it), and per-export options do not carry over to the sections of the config-file");
  }
}

void WarnOfSectionLeftovers(std::string_view section, const TParamList& values, const TSettings& settings) {
  if (!settings.perExport.pSql.empty()) return;
  for (int i = 0; i < values.Count(); ++i) {
    if (PerExportOption(values, i) == nullptr) continue;
    WriteWarning("section [" + std::string(section) + "]: option \"" + std::string(values.Names(i)) +
                 "\" applies to no export: the section has no statement (Sql=), and per-export options do not "
                 "carry over to the sections after it");
  }
}

bool GivesOption(const TParamList& params, std::string_view alias) {
  const OptionRow* option = FindOption(alias);
  if (option == nullptr) return false;
  for (int i = 0; i < params.Count(); ++i) {
    if (FindOption(LowerAscii(params.Names(i))) == option) return true;
  }
  return false;
}

void WarnOfPlaceholderTable(const ExportPlan& plan, const TSettings& settings, bool tableGiven,
                            std::string_view section) {
  const bool writesInsert = std::any_of(plan.type.writers.begin(), plan.type.writers.end(),
                                        [](const WriterRow* writer) { return writer->word == "INSERT"; });
  if (!writesInsert || tableGiven) return;
  const std::string& table = settings.perExport.pTable;
  if (section.empty()) {
    WriteWarning("INSERT statements without a table name (--table=name): they insert into " + table);
  } else {
    WriteWarning("section [" + std::string(section) +
                 "]: INSERT statements without a table name (Table=name): "
                 "they insert into " +
                 table);
  }
}

}  // namespace tablorn
