// Reading a configuration file as a run does: parse it, list the sections,
// and fetch every section's values by its name. The time per section must
// not grow with the number of sections.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/ini_file.h"

namespace {

std::string ConfigText(int64_t sections) {
  std::string text = "[Settings]\nFile=shop.mdb\nOutput=shop.sql\n";
  for (int64_t i = 0; i < sections; ++i) {
    text += "[Export" + std::to_string(i) + "]\nSql=SELECT * FROM t" + std::to_string(i) + "\nTable=t\n";
  }
  return text;
}

void BM_ReadEverySection(benchmark::State& state) {
  const std::string text = ConfigText(state.range(0));
  for (auto _ : state) {
    const tablorn::TIniFile ini("bench.ini", text);
    std::vector<std::string> names;
    ini.ReadSections(names);
    tablorn::TParamList values;
    for (const std::string& name : names) ini.ReadSectionValues(name, values);
    benchmark::DoNotOptimize(values.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadEverySection)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
