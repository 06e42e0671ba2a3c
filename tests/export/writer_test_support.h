// What the in-process writer tests share: the settings as a run starts, a
// line sink that keeps the lines, and a writer run on a plan.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_plan.h"
#include "export/export_settings.h"
#include "export/line_sink.h"
#include "export/progress.h"
#include "export/writer_registry.h"
#include "format/regional_settings.h"

namespace tablorn::test {

// The writers' settings as a run starts: what every option is before it is
// given.
inline ExportSettings DefaultExportSettings() {
  ExportSettings s;
  s.pType = "TAB/HEAD";
  s.pTable = "xtablex";
  s.pMod = 1000;
  s.pFields = "*";
  s.pKeys = "\xC2\xA7this-is-not-a-key\xC2\xA7";
  s.pNull = "-";
  s.pBools = "-";
  return s;
}

// The lines a writer puts out, each made whole.
class CollectedLines final : public LineSink {
 public:
  using LineSink::Add;
  void Add(std::initializer_list<std::string_view> pieces) override {
    std::string& line = lines.emplace_back();
    for (std::string_view piece : pieces) line.append(piece);
  }

  std::vector<std::string> lines;
};

// Calls the writers of the settings' plan in order, as the run control
// does, on `source` (opened by the caller; null for writers that read none).
inline void RunPlan(RecordSource* source, const ExportSettings& settings, LineSink& out) {
  const ExportPlan plan = PlanExport(settings);
  TProgress progress;
  const RegionalSettings regional;
  for (const WriterRow* writer : plan.type.writers) writer->run({source, plan, out, progress, regional, nullptr});
}

}  // namespace tablorn::test
