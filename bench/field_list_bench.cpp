// Cost of one membership question of the writers against a field list
// parsed once per export.
#include <benchmark/benchmark.h>

#include <string>

#include "export/field_list.h"

namespace {

const char* const kLists[] = {"1,3-6,9,13-16", "id,nr,name,Kunden Nr,col3", "0-2000000000"};

void BM_FieldListContains(benchmark::State& state) {
  const tablorn::TFieldList list(kLists[state.range(0)]);
  int32_t nr = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.Contains(nr % 20 + 1, "Strasse Nr", tablorn::CodePage{}));
    ++nr;
  }
}
BENCHMARK(BM_FieldListContains)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
