// Throughput of the escaping engine with the flag word of SQL value
// rendering, on typical field texts and on texts made to stress the scan.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "export/escape.h"
#include "ulib/codepage.h"

namespace {

using tablorn::CodePage;
using tablorn::TextMode;

std::string Repeat(const std::string& unit, size_t size) {
  std::string s;
  s.reserve(size + unit.size());
  while (s.size() < size) s += unit;
  return s;
}

CodePage UseMode(TextMode mode) {
  return mode == TextMode::Utf8 ? CodePage{TextMode::Utf8, "UTF-8"} : CodePage{TextMode::SingleByte, "CP1252"};
}

// Many short values, as a table of names and addresses gives them.
void BM_ShortValues(benchmark::State& state) {
  const CodePage codePage = UseMode(static_cast<TextMode>(state.range(0)));
  const std::vector<std::string> values = {
      "Hans Muster",      "Bahnhofstrasse 12",   "8001",       "Zürich",     "O'Brien",          "say \"hi\"", "-12.50",
      "info@example.com", "Müller & Söhne GmbH", "2024-01-31", "  padded  ", "C:\\Daten\\Kunden"};
  size_t bytes = 0;
  for (const auto& v : values) bytes += v.size();
  std::string line;
  for (auto _ : state) {
    line.clear();
    for (const auto& v : values) {
      tablorn::AppendSimpleEscapeStr(line, v, tablorn::esSqlValue, tablorn::kNoLengthLimit, codePage);
      line += ',';
    }
    benchmark::DoNotOptimize(line.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ShortValues)->Arg(0)->Arg(1)->ArgName("utf8");

void RunMemo(benchmark::State& state, const std::string& text, const CodePage& codePage) {
  for (auto _ : state) {
    std::string out;
    tablorn::AppendSimpleEscapeStr(out, text, tablorn::esSqlValue, tablorn::kNoLengthLimit, codePage);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A 10 MB memo of ordinary prose with a line break now and then.
void BM_ProseMemo(benchmark::State& state) {
  const CodePage codePage = UseMode(static_cast<TextMode>(state.range(0)));
  const std::string unit = state.range(0) == 1
                               ? "Der Kunde wünscht eine Lieferung an die Filiale in Zürich, bitte vorher anrufen.\r\n"
                               : "The customer asks for delivery to the branch office, please call ahead first.\r\n";
  RunMemo(state, Repeat(unit, 10u << 20), codePage);
}
BENCHMARK(BM_ProseMemo)->Arg(0)->Arg(1)->ArgName("utf8")->Unit(benchmark::kMillisecond);

// A memo made only of characters that each take a rule: quotes, line
// breaks, backslashes, tabs and typographic quotes. Two sizes, 1 MB and
// 10 MB: equal MB/s show the scan stays linear.
void BM_WorstCaseMemo(benchmark::State& state) {
  const CodePage codePage = UseMode(static_cast<TextMode>(state.range(0)));
  const std::string typo = state.range(0) == 1 ? "\xE2\x80\x9C" : "\x93";
  RunMemo(state, "x" + Repeat("\"\r\n'\\\t\n\"" + typo + "\\q", static_cast<size_t>(state.range(1)) << 20), codePage);
}
BENCHMARK(BM_WorstCaseMemo)->ArgsProduct({{0, 1}, {1, 10}})->ArgNames({"utf8", "MB"})->Unit(benchmark::kMillisecond);

// Non-ASCII everywhere: every character goes through the UTF-8 reader.
void BM_AccentedMemo(benchmark::State& state) {
  const CodePage codePage = UseMode(TextMode::Utf8);
  RunMemo(state, Repeat("Ärger über Öl — “Größe” € ΑΘΗΝΑ 😀 ", 10u << 20), codePage);
}
BENCHMARK(BM_AccentedMemo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
