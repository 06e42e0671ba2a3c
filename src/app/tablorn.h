#pragma once

#include <string>
#include <string_view>

#include "app/custom_application.h"
#include "app/option_table.h"
#include "app/output_buffer.h"
#include "app/param_list.h"
#include "app/settings.h"
#include "export/progress.h"

namespace tablorn {

// The version shown in the banner.
inline constexpr std::string_view kVersion = "0.8";

// The application: the settings of the run and the run sequence.
class TTablorn : public TCustomApplication {
 public:
  TTablorn(int argc, const char* const* argv);
  ~TTablorn() override;

  // Resets the per-export settings.
  void Clear();
  // Reads the arguments into the parameter list and the configuration file
  // setting; asks for the help when there are none.
  ParamsOutcome ReadCmdLineToParams();
  // Clears, then applies every entry of `params` (the command line's when
  // null) up to a help option, which asks for the help.
  ParamsOutcome SetParams(const TParamList* params = nullptr);
  // The empty message writes the banner once; any other writes the error
  // report.
  void WriteInfo(std::string_view message);
  // Writes the banner (once) and the help.
  void WriteHelp();
  // The writer of the type APPEND: the statement itself after a "#" line.
  void ExportAppend();

  const TSettings& Settings() const { return settings_; }
  const TParamList& Params() const { return params_; }

 protected:
  int DoRun() override;
  // The error report for a failed export or run; the unexpected-failure
  // report for everything else.
  int HandleException(ErrorKind kind, std::string_view message) override;

 private:
  void ExportStep();
  void ExportQuery();
  void WriteOutput();
  std::string ProgramName() const;

  TSettings settings_;
  TParamList params_;    // the entries of the command line
  TOutputBuffer output_;
  TProgress progress_;   // the progress line of the running export
  bool bannerShown_ = false;
};

}  // namespace tablorn
