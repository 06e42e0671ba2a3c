// Values per second of the per-field formatting routines, with the C
// library's "%.15g" as a reference figure.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "format/date_time.h"
#include "format/format_date_time.h"
#include "format/number_text.h"

namespace {

constexpr size_t kValues = 4096;
// The program's default settings (the C locale).
const tablorn::RegionalSettings kDefaults;

// Any finite double: bit patterns drawn uniformly, so every exponent occurs.
const std::vector<double>& AnyDoubles() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(1);
    std::vector<double> v;
    while (v.size() < kValues) {
      const double d = std::bit_cast<double>(random());
      if (std::isfinite(d)) v.push_back(d);
    }
    return v;
  }();
  return values;
}

// Typical table data: amounts with two decimals up to a million.
const std::vector<double>& Amounts() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(2);
    std::uniform_int_distribution<int64_t> cents(0, 100000000);
    std::vector<double> v;
    for (size_t i = 0; i < kValues; ++i) v.push_back(static_cast<double>(cents(random)) / 100);
    return v;
  }();
  return values;
}

// Date-times from 1900 to 2100, half of them at midnight.
const std::vector<double>& DateTimes() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int64_t> day(1, 73000);
    std::uniform_int_distribution<int64_t> ms(0, 86399999);
    std::vector<double> v;
    for (size_t i = 0; i < kValues; ++i) {
      v.push_back(tablorn::EncodeDateTime(day(random), i % 2 == 0 ? 0 : ms(random) / 1000 * 1000));
    }
    return v;
  }();
  return values;
}

void FloatToStrOver(benchmark::State& state, const std::vector<double>& values) {
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    out.clear();
    tablorn::AppendFloatToStr(out, values[i++ % kValues], '.');
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void SnprintfOver(benchmark::State& state, const std::vector<double>& values) {
  char buffer[64];
  size_t i = 0;
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.15g", values[i++ % kValues]);
    benchmark::DoNotOptimize(buffer);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FloatToStr_AnyDouble(benchmark::State& state) { FloatToStrOver(state, AnyDoubles()); }
void BM_Snprintf15g_AnyDouble(benchmark::State& state) { SnprintfOver(state, AnyDoubles()); }
void BM_FloatToStr_Amount(benchmark::State& state) { FloatToStrOver(state, Amounts()); }
void BM_Snprintf15g_Amount(benchmark::State& state) { SnprintfOver(state, Amounts()); }

// Appending into a reused buffer, as the record source does per field.
void BM_FormatDateTime_c(benchmark::State& state) {
  const std::vector<double>& values = DateTimes();
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    out.clear();
    tablorn::AppendFormatDateTime(out, "c", values[i++ % kValues], kDefaults);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// The returning form: one allocation for texts past the short-string size.
void BM_FormatDateTime_c_NewString(benchmark::State& state) {
  const std::vector<double>& values = DateTimes();
  size_t i = 0;
  for (auto _ : state) {
    std::string text = tablorn::FormatDateTime("c", values[i++ % kValues], kDefaults);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Snprintf15g_DateValue(benchmark::State& state) { SnprintfOver(state, DateTimes()); }

BENCHMARK(BM_FloatToStr_AnyDouble);
BENCHMARK(BM_Snprintf15g_AnyDouble);
BENCHMARK(BM_FloatToStr_Amount);
BENCHMARK(BM_Snprintf15g_Amount);
BENCHMARK(BM_FormatDateTime_c);
BENCHMARK(BM_FormatDateTime_c_NewString);
BENCHMARK(BM_Snprintf15g_DateValue);

}  // namespace

BENCHMARK_MAIN();
