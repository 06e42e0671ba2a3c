// Streaming a 1,000,000-row result set from the scripted test driver and
// making every field's text: rows and fields per second, and how much the
// heap grows after the first rows (it should not).
// Run with ODBCSYSINI pointing at <build>/tests/odbc/odbc.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "export/locale_text.h"
#include "format/regional_settings.h"
#include "odbc/odbc_record_source.h"

namespace {

constexpr int64_t kRows = 1000000;

std::string WriteScript() {
  std::string dir = (std::filesystem::temp_directory_path() / "tablorn-bench-XXXXXX").string();
  mkdtemp(dir.data());
  const std::string path = dir + "/rows.txt";
  std::ofstream(path) << "column ID type=INTEGER\n"
                         "column Name type=VARCHAR size=50\n"
                         "column Price type=DOUBLE\n"
                         "column Born type=TIMESTAMP\n"
                         "column Note type=LONGVARCHAR\n"
                         "generate "
                      << kRows << " {n} \"Customer {n}\" 12.5 \"2015-12-24 10:30:00\" \"note {n}\"\n";
  return path;
}

void BM_StreamMillionRows(benchmark::State& state) {
  if (std::getenv("ODBCSYSINI") == nullptr) {
    state.SkipWithError("set ODBCSYSINI to <build>/tests/odbc/odbc");
    return;
  }
  const std::string path = WriteScript();
  size_t heapBytes = 0;
  int fields = 0;
  size_t textBytes = 0;
  const tablorn::RegionalSettings regional;
  const tablorn::LocaleTextWriter text(regional);
  for (auto _ : state) {
    tablorn::OdbcRecordSource query(tablorn::OdbcSourceSettings{"Tablorn Script", path, "", "", tablorn::CodePage{}});
    query.Open("SELECT * FROM t");
    fields = query.FieldCount();
    // Heap held after the first rows: it must not grow with the rest.
    size_t heapAfterFirst = 0;
    std::string line;
    for (; !query.Eof(); query.Next()) {
      line.clear();
      for (int k = 0; k < query.FieldCount(); ++k) {
        text.Append(line, query.Fields(k));
        line += '\t';
      }
      textBytes += line.size();
      if (query.RowsRead() == 100) heapAfterFirst = mallinfo2().uordblks;
    }
    heapBytes = mallinfo2().uordblks - heapAfterFirst;
    query.Close();
  }
  benchmark::DoNotOptimize(textBytes);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["fields_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRows * fields), benchmark::Counter::kIsRate);
  state.counters["heap_growth_bytes"] = static_cast<double>(heapBytes);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_StreamMillionRows)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
