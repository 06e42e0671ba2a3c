#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/custom_application.h"
#include "app/output_buffer.h"
#include "app/param_list.h"
#include "export/export_settings.h"
#include "export/progress.h"

namespace tablorn {

class RecordSource;

// The key list that names no field: "§this-is-not-a-key§" in UTF-8.
inline constexpr std::string_view kNoKeyMarker = "\xC2\xA7this-is-not-a-key\xC2\xA7";

inline constexpr std::string_view kDefaultDriver = "Microsoft Access Driver (*.mdb, *.accdb)";

// What reading options asks of the run.
enum class [[nodiscard]] ParamsOutcome { kContinue, kShowHelp };

// The application: every setting and the run sequence.
class TTablorn : public TCustomApplication {
 public:
  TTablorn(int argc, const char* const* argv);
  ~TTablorn() override;

  // Resets the per-export settings.
  void Clear();
  // Reads the arguments into FParams and FConfigFile; asks for the help
  // when there are none.
  ParamsOutcome ReadCmdLineToParams();
  // Clears, then applies every entry of `params` (FParams when null) up to
  // a help option, which asks for the help.
  ParamsOutcome SetParams(const TParamList* params = nullptr);
  // The empty message writes the banner once; any other writes the error
  // report.
  void WriteInfo(std::string_view message);
  // Writes the banner (once) and the help.
  void WriteHelp();

  // The record source of one export; nothing connects before it is opened.
  std::unique_ptr<RecordSource> Connect() const;

  void ExportAppend();
  TParamList FParams;
  TOutputBuffer FOutput;
  std::string FVersion = "0.8";
  std::string FConfigFile;
  bool FInfo = false;
  bool FHelp = false;
  std::string pOutputFile;
  std::string pFields = "*";
  std::string pBools = "-";
  std::string pKeys = std::string(kNoKeyMarker);
  std::string pLength0;
  std::string pNull = "-";
  bool pVerbose = false;
  std::string pTS;
  int32_t pMod = 1000;
  std::string pMdb;
  std::string pDriver = std::string(kDefaultDriver);
  std::string pUser;
  std::string pPassword;
  std::string pNr12;
  std::string pSql;
  std::string pType = "TAB/HEAD";
  std::string pTable = "xtablex";
  std::string pProjId;

 protected:
  int DoRun() override;
  // The error report for a failed export or run; the unexpected-failure
  // report for everything else.
  int HandleException(ErrorKind kind, std::string_view message) override;

 private:
  void ExportStep();
  void ExportQuery();
  void WriteOutput();
  // What the writers read of the settings.
  ExportSettings WriterSettings() const;
  std::string ProgramName() const;

  TProgress FProgress;   // the progress line of the running export
};

}  // namespace tablorn
