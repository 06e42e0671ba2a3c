#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_settings.h"
#include "export/line_sink.h"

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

}  // namespace tablorn::test
