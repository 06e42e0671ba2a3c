// Reading a 1,000,000-row result set from the scripted test driver: rows per
// second at Open, stored bytes per field, and the writers' walk over all texts.
// Run with ODBCSYSINI pointing at <build>/tests/source/odbc.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "source/connection.h"
#include "source/query.h"
#include "source/transaction.h"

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

void BM_OpenMillionRows(benchmark::State& state) {
  if (std::getenv("ODBCSYSINI") == nullptr) {
    state.SkipWithError("set ODBCSYSINI to <build>/tests/source/odbc");
    return;
  }
  const std::string path = WriteScript();
  size_t rowBytes = 0;
  size_t heapBytes = 0;
  int fields = 0;
  size_t textBytes = 0;
  double walkSeconds = 0;
  for (auto _ : state) {
    tablorn::OdbcConnection connection;
    tablorn::OdbcTransaction transaction;
    tablorn::OdbcQuery query;
    connection.DriverName = "Tablorn Script";
    connection.Params.push_back("DBQ=" + path);
    connection.Transaction = &transaction;
    query.Database = &connection;
    query.PacketRecords = -1;
    query.SetSQL("SELECT * FROM t");
    const size_t heapBefore = mallinfo2().uordblks;
    query.Open();
    heapBytes = mallinfo2().uordblks - heapBefore;
    rowBytes = query.RowBytes();
    fields = query.FieldCount();

    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    std::string line;
    for (; !query.Eof(); query.Next()) {
      line.clear();
      for (int k = 0; k < query.FieldCount(); ++k) {
        query.Fields(k).AppendAsString(line);
        line += '\t';
      }
      textBytes += line.size();
    }
    walkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    query.Close();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(textBytes);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["stored_bytes_per_field"] = static_cast<double>(rowBytes) / (kRows * fields);
  state.counters["heap_bytes_per_field"] = static_cast<double>(heapBytes) / (kRows * fields);
  state.counters["walk_rows_per_s"] = kRows / walkSeconds;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_OpenMillionRows)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
