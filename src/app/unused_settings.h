// Warnings for settings that apply to no export.
#pragma once

#include <string_view>

#include "app/param_list.h"
#include "app/settings.h"

namespace tablorn {

struct ExportPlan;

// Every per-export entry of the command line, when the command line runs
// no export of its own (it needs a statement and a database) and a
// configuration file runs the exports: Clear resets those settings before
// every section, so none of them reaches an export.
void WarnOfCommandLineLeftovers(const TParamList& commandLine);

// Every per-export key of a section without a statement (Sql=): reset
// before the next section, it reaches no export. `settings` as the section
// left them.
void WarnOfSectionLeftovers(std::string_view section, const TParamList& values, const TSettings& settings);

// Whether an entry of `params` names the option that has `alias`.
bool GivesOption(const TParamList& params, std::string_view alias);

// An export that writes INSERT statements into the placeholder table
// because no table was given (`tableGiven`: an entry of the list last
// applied names the table option). `section` is empty for the command line.
void WarnOfPlaceholderTable(const ExportPlan& plan, const TSettings& settings, bool tableGiven,
                            std::string_view section);

}  // namespace tablorn
