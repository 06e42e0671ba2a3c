#include "app/tablorn.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "app/connect.h"
#include "app/console.h"
#include "app/file_io.h"
#include "app/ini_file.h"
#include "export/insert_writer.h"
#include "export/tab_writer.h"
#include "format/format_date_time.h"
#include "source/record_source.h"
#include "ulib/text.h"

namespace tablorn {

TTablorn::TTablorn(int argc, const char* const* argv)
    : TCustomApplication(argc, argv), settings_(InitialSettings(DateToStr(Now()))) {}

TTablorn::~TTablorn() = default;

void TTablorn::Clear() { ClearPerExport(settings_); }

ParamsOutcome TTablorn::SetParams(const TParamList* params) {
  return ApplyParams(settings_, params != nullptr ? *params : params_);
}

int TTablorn::DoRun() {
  if (ReadCmdLineToParams() == ParamsOutcome::kShowHelp) {
    WriteHelp();
    return kExitHelp;
  }
  WriteInfo("");
  if (SetParams() == ParamsOutcome::kShowHelp) {
    WriteHelp();
    return kExitHelp;
  }

  const std::string& configFile = settings_.global.configFile;
  std::unique_ptr<TIniFile> ini;
  std::vector<std::string> sections;
  if (!configFile.empty()) {
    if (!FileExists(configFile)) throw Error("Error: missing config-file: " + configFile + " ?", ErrorKind::kRunError);
    ini = std::make_unique<TIniFile>(configFile);
    ini->ReadSections(sections);
  }

  // One export with the command-line settings, then one after each section.
  ExportStep();
  TParamList sectionValues;
  for (const std::string& section : sections) {
    ini->ReadSectionValues(section, sectionValues);
    if (SetParams(&sectionValues) == ParamsOutcome::kShowHelp) {
      WriteHelp();
      return kExitHelp;
    }
    ExportStep();
  }

  WriteOutput();
  return kExitOk;
}

int TTablorn::HandleException(ErrorKind kind, std::string_view message) {
  if (kind != ErrorKind::kRunError) return TCustomApplication::HandleException(kind, message);
  WriteInfo(message);
  return kExitFailure;
}

void TTablorn::ExportStep() {
  const std::string& sql = settings_.perExport.pSql;
  if (sql.empty() || settings_.global.pMdb.empty()) return;
  WriteLine(stderr, sql);
  output_.SpoolNear(settings_.global.pOutputFile);
  if (Contains(settings_.global.pType, "APPEND")) {
    ExportAppend();
    return;
  }
  try {
    ExportQuery();
  } catch (const std::exception& failure) {
    // Whatever went wrong inside an export ends the run with its message.
    throw Error(failure.what(), ErrorKind::kRunError);
  }
}

void TTablorn::ExportAppend() {
  output_.Add("#");
  output_.Add(settings_.perExport.pSql);
}

void TTablorn::ExportQuery() {
  // The progress line is erased however the export ends, before a failure
  // is reported.
  struct ProgressLine {
    TProgress& progress;
    ~ProgressLine() { progress.Finish(); }
  } progressLine{progress_};
  progress_.Start();
  const std::unique_ptr<RecordSource> source = Connect(settings_);
  source->Open(settings_.perExport.pSql);
  const ExportSettings settings = ExportSettingsOf(settings_);
  if (Contains(settings.pType, "TAB")) ExportTab(*source, settings, output_, progress_);
  if (Contains(settings.pType, "INSERT")) ExportInsert(*source, settings, output_, progress_);
  progress_.Finish();
  source->Close();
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
  output_.SaveAs(outputFile);
  WriteLine(stderr, "Output to: " + outputFile);
}

}  // namespace tablorn
