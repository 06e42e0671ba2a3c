#include "app/tablorn.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "app/console.h"
#include "app/failures.h"
#include "app/file_io.h"
#include "app/ini_file.h"
#include "export/insert_writer.h"
#include "export/tab_writer.h"
#include "format/format_date_time.h"
#include "source/record_source.h"
#include "ulib/text.h"

namespace tablorn {

TTablorn::TTablorn(int argc, const char* const* argv) : TCustomApplication(argc, argv) {
  StopOnException = true;
  pTS = DateToStr(Now());
  Clear();
}

TTablorn::~TTablorn() = default;

void TTablorn::DoRun() {
  ReadCmdLineToParams();
  WriteInfo("");
  SetParams();

  std::unique_ptr<TIniFile> ini;
  std::vector<std::string> sections;
  TParamList sectionValues;
  if (!FConfigFile.empty()) {
    if (!FileExists(FConfigFile)) WriteInfo("Error: missing config-file: " + FConfigFile + " ?");
    ini = std::make_unique<TIniFile>(FConfigFile);
    ini->ReadSections(sections);
  }

  // One export with the command-line settings, then one after each section.
  const int sectionCount = static_cast<int>(sections.size());
  int i = 0;
  do {
    ExportStep();
    if (ini != nullptr && i < sectionCount) {
      ini->ReadSectionValues(sections[i], sectionValues);
      SetParams(&sectionValues);
      ++i;
    } else {
      i = INT_MAX;
    }
  } while (ini != nullptr && i <= sectionCount);

  WriteOutput();
  Terminate();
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
    WriteInfo(failure.what());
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
      throw UnexpectedFailure("StreamWriteError", "Unable to write to standard output");
    }
    return;
  }
  FOutput.SaveAs(pOutputFile);
  WriteLine(stderr, "Output to: " + pOutputFile);
}

}  // namespace tablorn
