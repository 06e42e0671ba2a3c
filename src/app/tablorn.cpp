// The run sequence: reading the settings, running every export and writing the output.
#include "app/tablorn.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "app/connect.h"
#include "app/console.h"
#include "app/file_identity.h"
#include "app/file_io.h"
#include "app/file_kind.h"
#include "app/ini_file.h"
#include "app/unused_settings.h"
#include "export/export_plan.h"
#include "export/field_list_check.h"
#include "export/writer_registry.h"
#include "format/format_date_time.h"
#include "records/record_source.h"
#include "ulib/text.h"

namespace tablorn {

TTablorn::TTablorn(int argc, const char* const* argv, const RegionalSettings& regional)
    : TCustomApplication(argc, argv), regional_(regional), settings_(InitialSettings(DateToStr(Now(), regional))) {}

TTablorn::~TTablorn() = default;

void TTablorn::Clear() { ClearPerExport(settings_); }

namespace {

// A section that exports nothing is a mistake, unless it only sets global
// settings for the sections after it (File=, Output=, Type= and the like).
void WarnOfSectionWithoutExport(std::string_view section, const TParamList& values, const TSettings& settings) {
  if (!settings.perExport.pSql.empty()) return;
  bool global = false;
  bool perExport = false;
  for (int i = 0; i < values.Count(); ++i) {
    const OptionRow* row = FindOption(LowerAscii(values.Names(i)));
    if (row != nullptr) (IsPerExport(*row) ? perExport : global) = true;
  }
  if (global && !perExport) return;
  WriteWarning("section [" + std::string(section) + "] has no statement (Sql=), so nothing is exported for it");
}

}  // namespace

ParamsOutcome TTablorn::SetParams(const TParamList* params, std::string_view section) {
  const std::string where = section.empty() ? std::string() : "section [" + std::string(section) + "]: ";
  const ParamsOutcome outcome =
      ApplyParams(settings_, params != nullptr ? *params : params_,
                  [&](const std::string& warning) { WriteWarning(WithoutSecrets(where + warning)); });
  section_ = section;
  tableGiven_ = GivesOption(params != nullptr ? *params : params_, "table");
  typeGiven_ = GivesOption(params != nullptr ? *params : params_, "type");
  CheckDatabaseFile();
  return outcome;
}

void TTablorn::AddSecrets(const TParamList& params) {
  // Hiding each costs a pass over every warning: a run with more different
  // passwords than this is no real one, and its later ones are not looked
  // for (the first word rule of the warnings still holds).
  constexpr size_t kMaxSecrets = 16;
  for (int i = 0; i < params.Count() && secrets_.size() < kMaxSecrets; ++i) {
    const std::string_view value = Trim(params.ValueFromIndex(i));
    if (value.empty() || !IsSecretOption(params.Names(i))) continue;
    if (std::find(secrets_.begin(), secrets_.end(), value) == secrets_.end()) secrets_.emplace_back(value);
  }
}

std::string TTablorn::WithoutSecrets(std::string text) const {
  for (const std::string& secret : secrets_) text = ReplaceAll(text, secret, "***");
  return text;
}

void TTablorn::CheckDatabaseFile() {
  const std::string& mdb = settings_.global.pMdb;
  if (mdb.empty() || mdb == checkedMdb_) return;
  checkedMdb_ = mdb;
  if (IsConfigurationFile(mdb)) {
    WriteWarning("the database \"" + mdb + "\" is a configuration file; name it with --config=" + mdb);
  }
}

int TTablorn::DoRun() {
  if (ReadCmdLineToParams() == ParamsOutcome::kShowHelp) {
    WriteHelp();
    return kExitHelp;
  }
  WriteInfo("");
  AddSecrets(params_);
  if (SetParams() == ParamsOutcome::kShowHelp) {
    WriteHelp();
    return kExitHelp;
  }

  const std::string& configFile = settings_.global.configFile;
  std::unique_ptr<TIniFile> ini;
  if (!configFile.empty()) {
    if (!FileExists(configFile)) throw Error("Error: missing config-file: " + configFile + " ?", ErrorKind::kRunError);
    if (IsAccessDatabaseFile(configFile)) {
      WriteWarning("the configuration file \"" + configFile + "\" is an Access database; name it as the database");
    }
    ini = std::make_unique<TIniFile>(configFile, regional_.codePage);
    // A password given in any section is hidden from every warning, also
    // from those of the sections before it.
    TParamList values;
    for (size_t i = 0; i < ini->SectionCount(); ++i) {
      ini->ReadSectionValues(i, values);
      AddSecrets(values);
    }
    ini->RepeatedSectionWarnings([this](const std::string& warning) { WriteWarning(WithoutSecrets(warning)); });
  }

  // One export with the command-line settings, then one after each section.
  ExportTally tally;
  ExportStep(tally);
  if (ini != nullptr && tally.exports == 0) WarnOfCommandLineLeftovers(params_);
  TParamList sectionValues;
  for (size_t i = 0; ini != nullptr && i < ini->SectionCount(); ++i) {
    ini->ReadSectionValues(i, sectionValues);
    const std::string section(ini->SectionName(i));
    if (SetParams(&sectionValues, section) == ParamsOutcome::kShowHelp) {
      WriteHelp();
      return kExitHelp;
    }
    WarnOfSectionWithoutExport(section, sectionValues, settings_);
    WarnOfSectionLeftovers(section, sectionValues, settings_);
    ExportStep(tally);
  }

  // A run that exported nothing must not replace an output with nothing.
  if (tally.exports == 0) throw Error(NothingToExportMessage(tally), ErrorKind::kRunError);
  WriteOutput();
  return kExitOk;
}

int TTablorn::HandleException(ErrorKind kind, std::string_view message) {
  if (kind != ErrorKind::kRunError) return TCustomApplication::HandleException(kind, message);
  WriteInfo(message);
  return kExitFailure;
}

void TTablorn::ExportStep(ExportTally& tally) {
  const std::string& sql = settings_.perExport.pSql;
  // A type that reads the whole database (DUMP) is an export of its own
  // where it is named without a statement.
  const bool wholeDatabase =
      sql.empty() && typeGiven_ && WholeDatabase(ParseOutputType(settings_.global.pType, WriterRegistry()));
  if (!sql.empty() || wholeDatabase) ++tally.statements;
  if ((sql.empty() && !wholeDatabase) || settings_.global.pMdb.empty()) return;
  ++tally.exports;
  WriteLine(stderr, wholeDatabase ? settings_.global.pType + " " + settings_.global.pMdb : sql);
  const ExportPlan plan = PlanExport(ExportSettingsOf(settings_));
  CheckExportTargets(plan);
  WarnOfPlaceholderTable(plan, settings_, tableGiven_, section_);
  databases_.push_back(settings_.global.pMdb);
  output_.SpoolNear(settings_.global.pOutputFile);
  if (!ReadsSource(plan.type) && !WholeDatabase(plan.type)) {
    RunWriters(plan, nullptr);
    return;
  }
  try {
    ExportQuery(plan);
  } catch (const std::exception& failure) {
    // Whatever went wrong inside an export ends the run with its message.
    throw Error(failure.what(), ErrorKind::kRunError);
  }
}

void TTablorn::CheckDatabaseIsRegularFile(const std::string& database) {
  // A missing file is left to the route, which says so in its own words.
  struct stat st;
  if (::stat(database.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  throw Error("Error: the database \"" + database + "\" is " + FileTypeName(st.st_mode) +
                  ", not a regular file; nothing is written",
              ErrorKind::kRunError);
}

std::string TTablorn::NothingToExportMessage(const ExportTally& tally) {
  if (tally.statements == 0) {
    return "Error: nothing to export: no SQL statement, neither on the command line (--sql) nor in a section "
           "of a config-file (Sql=); nothing is written";
  }
  return "Error: nothing to export: no database file is given (--file, a bare argument, or File= in a "
         "config-file); nothing is written";
}

void TTablorn::CheckExportTargets(const ExportPlan& plan) const {
  // Whatever the output type, as for the separator: a value that cannot
  // work is a mistake to be told of at once. A negative count is taken by
  // its size, as it always was.
  if (settings_.global.pMod == 0) {
    throw Error("Option mod: \"" + std::to_string(settings_.global.pMod) +
                    "\" cannot be the number of rows per INSERT statement: give a whole number from 1 to " +
                    std::to_string(INT32_MAX) + " (1000 when not given)",
                ErrorKind::kRunError);
  }
  if (plan.type.writers.empty()) {
    throw Error("Output type \"" + settings_.global.pType +
                    "\" names no output; valid types: " + ValidOutputTypes(WriterRegistry()),
                ErrorKind::kRunError);
  }
  CheckOutputIsNoDatabase(settings_.global.pMdb);
}

void TTablorn::CheckOutputIsNoDatabase(const std::string& database) const {
  const std::string& output = settings_.global.pOutputFile;
  if (output.empty() || !SameFile(output, database)) return;
  throw Error("The output file \"" + output + "\" is the database \"" + database +
                  "\", which the output would overwrite; choose another output file",
              ErrorKind::kRunError);
}

void TTablorn::RunWriters(const ExportPlan& plan, RecordSource* source) {
  const DatabaseAccess database{settings_.global.pMdb, settings_.global.pPassword,
                                [](std::string_view warning) { WriteWarning(warning); }};
  const WriterContext context{source, plan, output_, progress_, regional_, &database};
  for (const WriterRow* writer : plan.type.writers) writer->run(context);
}

void TTablorn::ExportQuery(const ExportPlan& plan) {
  // The progress line is erased however the export ends, before a failure
  // is reported.
  struct ProgressLine {
    TProgress& progress;
    ~ProgressLine() { progress.Finish(); }
  } progressLine{progress_};
  progress_.Start();
  // A database file that changes while it is read may end its rows early
  // without any error from the reader: such an export is refused, whichever
  // route read it.
  const std::string& database = settings_.global.pMdb;
  CheckDatabaseIsRegularFile(database);
  const FileIdentity before = IdentityOf(database);
  if (WholeDatabase(plan.type)) {
    // DUMP and TABLES read the database themselves.
    RunWriters(plan, nullptr);
    progress_.Finish();
  } else {
    const std::unique_ptr<RecordSource> source = Connect(settings_, regional_);
    source->Open(settings_.perExport.pSql);
    for (const std::string& warning : FieldListWarnings(*source, plan.lists, regional_.codePage)) WriteWarning(warning);
    RunWriters(plan, source.get());
    progress_.Finish();
    source->Close();
  }
  const std::string change = DescribeChange(before, IdentityOf(database));
  if (!change.empty()) {
    throw Error("Error: the database file \"" + database + "\" changed while it was read (" + change +
                "); nothing is written");
  }
}

void TTablorn::WriteOutput() {
  const std::string& outputFile = settings_.global.pOutputFile;
  if (outputFile.empty()) {
    // A failed write must not pass for a finished export.
    if (std::fflush(stdout) != 0 || !output_.WriteTo(STDOUT_FILENO) || !WriteAll(STDOUT_FILENO, "\r\n")) {
      throw Error("Unable to write to standard output", ErrorKind::kStreamWrite);
    }
    return;
  }
  // A later section may have named the output after an export ran.
  for (const std::string& database : databases_) CheckOutputIsNoDatabase(database);
  output_.SaveAs(outputFile);
  WriteLine(stderr, "Output to: " + outputFile);
}

}  // namespace tablorn
