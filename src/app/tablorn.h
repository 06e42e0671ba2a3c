#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/custom_application.h"
#include "export/column_selection.h"
#include "app/output_buffer.h"
#include "app/param_list.h"
#include "app/progress.h"

namespace tablorn {

class Field;
class OdbcConnection;
class OdbcQuery;
class OdbcTransaction;

// The key list that names no field: "§this-is-not-a-key§" in UTF-8.
inline constexpr std::string_view kNoKeyMarker = "\xC2\xA7this-is-not-a-key\xC2\xA7";

inline constexpr std::string_view kDefaultDriver = "Microsoft Access Driver (*.mdb, *.accdb)";

// The application: every setting, the run sequence and the export writers.
class TTablorn : public TCustomApplication {
 public:
  TTablorn(int argc, const char* const* argv);
  ~TTablorn() override;

  // Resets the per-export settings.
  void Clear();
  // Reads the arguments into FParams and FConfigFile; shows the help when
  // there are none.
  void ReadCmdLineToParams();
  // Clears, then applies every entry of `params` (FParams when null).
  void SetParams(const TParamList* params = nullptr);
  // The empty message writes the banner once; any other writes the error
  // report and ends the process with exit code 2.
  void WriteInfo(std::string_view message);
  // Writes the help and ends the process with exit code 1.
  virtual void WriteHelp();

  void Connect();
  void Disconnect();

  std::string QuoteField(const Field& field);
  bool ExportRow();
  bool ExportField(const Field& field);
  bool IsInKeys(const Field& field);
  void ExportAppend();
  void ExportTab();
  void ExportInsert();

  std::unique_ptr<OdbcConnection> FConnection;
  std::unique_ptr<OdbcQuery> FQuery;
  std::unique_ptr<OdbcTransaction> FTransaction;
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

  std::vector<ColumnSelection> FColumns;  // the plan of the open query's columns

 protected:
  void DoRun() override;

 private:
  void ExportStep();
  void ExportQuery();
  void WriteOutput();
  // Decides once per export what the field lists say about each column.
  void PlanColumns();
  // QuoteField with the column's list answers already known.
  void AppendQuotedValue(std::string& out, const Field& field, const ColumnSelection& plan);
  std::string ProgramName() const;

  TProgress FProgress;   // the progress line of the running export
  std::string FScratch;  // a value's text while it is rendered
  std::string FEscaped;  // the same with its backslashes protected
};

}  // namespace tablorn
