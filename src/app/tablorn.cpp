#include "app/tablorn.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "app/console.h"
#include "app/file_io.h"
#include "app/ini_file.h"
#include "export/insert_writer.h"
#include "export/tab_writer.h"
#include "format/format_date_time.h"
#include "source/record_source.h"
#include "ulib/text.h"

namespace tablorn {

TTablorn::TTablorn(int argc, const char* const* argv) : TCustomApplication(argc, argv) {
  pTS = DateToStr(Now());
  Clear();
}

TTablorn::~TTablorn() = default;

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

  std::unique_ptr<TIniFile> ini;
  std::vector<std::string> sections;
  if (!FConfigFile.empty()) {
    if (!FileExists(FConfigFile)) throw Error("Error: missing config-file: " + FConfigFile + " ?", ErrorKind::kRunError);
    ini = std::make_unique<TIniFile>(FConfigFile);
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
  if (pSql.empty() || pMdb.empty()) return;
  WriteLine(stderr, pSql);
  FOutput.SpoolNear(pOutputFile);
  if (Contains(pType, "APPEND")) {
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
  FOutput.Add("#");
  FOutput.Add(pSql);
}

ExportSettings TTablorn::WriterSettings() const {
  return ExportSettings{pSql, pType, pTable, pProjId, pMod, pFields, pKeys, pLength0, pNull, pBools, pNr12};
}

void TTablorn::ExportQuery() {
  // The progress line is erased however the export ends, before a failure
  // is reported.
  struct ProgressLine {
    TProgress& progress;
    ~ProgressLine() { progress.Finish(); }
  } progressLine{FProgress};
  FProgress.Start();
  const std::unique_ptr<RecordSource> source = Connect();
  source->Open(pSql);
  const ExportSettings settings = WriterSettings();
  if (Contains(pType, "TAB")) ExportTab(*source, settings, FOutput, FProgress);
  if (Contains(pType, "INSERT")) ExportInsert(*source, settings, FOutput, FProgress);
  FProgress.Finish();
  source->Close();
}

void TTablorn::WriteOutput() {
  if (pOutputFile.empty()) {
    // A failed write must not pass for a finished export.
    if (std::fflush(stdout) != 0 || !FOutput.WriteTo(STDOUT_FILENO) || !WriteAll(STDOUT_FILENO, "\r\n")) {
      throw Error("Unable to write to standard output", ErrorKind::kStreamWrite);
    }
    return;
  }
  FOutput.SaveAs(pOutputFile);
  WriteLine(stderr, "Output to: " + pOutputFile);
}

}  // namespace tablorn
