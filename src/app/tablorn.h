// The application: the settings of the run and the run sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/custom_application.h"
#include "app/option_table.h"
#include "app/output_buffer.h"
#include "app/param_list.h"
#include "app/settings.h"
#include "export/progress.h"
#include "format/regional_settings.h"

namespace tablorn {

class RecordSource;
struct ExportPlan;

// The version shown in the banner.
inline constexpr std::string_view kVersion = "0.8";

// The application: the settings of the run and the run sequence.
class TTablorn : public TCustomApplication {
 public:
  // `regional` is the run's regional settings and code page; it must
  // outlive the application.
  TTablorn(int argc, const char* const* argv, const RegionalSettings& regional);
  ~TTablorn() override;

  // Resets the per-export settings.
  void Clear();
  // Reads the arguments into the parameter list and the configuration file
  // setting; asks for the help when there are none.
  ParamsOutcome ReadCmdLineToParams();
  // Clears, then applies every entry of `params` (the command line's when
  // null) up to a help option, which asks for the help. Entries that do
  // nothing by mistake are warned of, naming `section` when given.
  ParamsOutcome SetParams(const TParamList* params = nullptr, std::string_view section = {});
  // The empty message writes the banner once; any other writes the error
  // report.
  void WriteInfo(std::string_view message);
  // Writes the banner (once) and the help.
  void WriteHelp();

  const TSettings& Settings() const { return settings_; }
  const TParamList& Params() const { return params_; }

 protected:
  int DoRun() override;
  // The error report for a failed export or run; the unexpected-failure
  // report for everything else.
  int HandleException(ErrorKind kind, std::string_view message) override;

 private:
  // What the export steps of a run found: statements set, exports run.
  struct ExportTally {
    int statements = 0;
    int exports = 0;
  };

  // Runs one export when both a statement and a database are set.
  void ExportStep(ExportTally& tally);
  // Runs the statement, then the plan's writers on its rows.
  void ExportQuery(const ExportPlan& plan);
  // Calls the plan's writers in order; `source` is null when none reads one.
  void RunWriters(const ExportPlan& plan, RecordSource* source);
  static std::string NothingToExportMessage(const ExportTally& tally);
  void WriteOutput();
  std::string ProgramName() const;
  // Mistakes that would write nothing useful or overwrite the database end
  // the run before the export.
  void CheckExportTargets(const ExportPlan& plan) const;
  void CheckOutputIsNoDatabase(const std::string& database) const;
  // Says so when the database named is a configuration file.
  void CheckDatabaseFile();
  // A FIFO or device as the database would stop the run in the reader's
  // open or feed it endless bytes: refused before any route opens it.
  static void CheckDatabaseIsRegularFile(const std::string& database);
  // Remembers the passwords of `params`, which no warning may show.
  void AddSecrets(const TParamList& params);
  // `text` with every password given anywhere in the run as "***".
  std::string WithoutSecrets(std::string text) const;

  const RegionalSettings& regional_;
  TSettings settings_;
  TParamList params_;  // the entries of the command line
  TOutputBuffer output_;
  TProgress progress_;  // the progress line of the running export
  bool bannerShown_ = false;
  std::string section_;                 // the section last applied; empty for the command line
  bool tableGiven_ = false;             // the list last applied names the table
  bool typeGiven_ = false;              // the list last applied names the output type
  std::string checkedMdb_;              // the database file last looked at
  std::vector<std::string> databases_;  // the database files of the exports run
  std::vector<std::string> secrets_;    // every password given, on the command line or in a section
};

}  // namespace tablorn
