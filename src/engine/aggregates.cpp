// First, Last, the spread aggregates (StDev, StDevP, Var, VarP) and Currency's Avg.
#include <cmath>
#include <cstring>

#include "engine/currency.h"
#include "engine/function_impl.h"

namespace tablorn::engine::detail {
namespace {

// First and Last return the value of the first or last row of the group,
// Null included.
struct Pick {
  sqlite3_value* value;
  bool seen;
};

// A Currency group's exact sum and count. SQLite's aggregate context is
// only 8-byte aligned: the 128-bit sum is kept as bytes.
struct CurrencySum {
  unsigned char sum[sizeof(__int128)];
  int64_t count;
};

// Welford's running mean and sum of squared deviations; Nulls are skipped.
struct Spread {
  int64_t count;
  double mean;
  double m2;
};

void PickValue(sqlite3_context* ctx, sqlite3_value* value, bool last) {
  auto* state = static_cast<Pick*>(sqlite3_aggregate_context(ctx, sizeof(Pick)));
  if (state == nullptr) return sqlite3_result_error_nomem(ctx);
  if (state->seen && !last) return;
  sqlite3_value* copy = sqlite3_value_dup(value);
  if (copy == nullptr) return sqlite3_result_error_nomem(ctx);
  sqlite3_value_free(state->value);
  state->value = copy;
  state->seen = true;
}

// The variance into `out`; false when the group has too few values.
bool Variance(sqlite3_context* ctx, bool population, double& out) {
  const auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, 0));
  const int64_t needed = population ? 1 : 2;
  if (s == nullptr || s->count < needed) return false;
  out = s->m2 / static_cast<double>(population ? s->count : s->count - 1);
  return true;
}

void FinishSpread(sqlite3_context* ctx, bool population, bool root) {
  double v;
  if (!Variance(ctx, population, v)) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, root ? std::sqrt(v) : v);
}

}  // namespace

void StepFirst(sqlite3_context* ctx, int, sqlite3_value** argv) { PickValue(ctx, argv[0], false); }
void StepLast(sqlite3_context* ctx, int, sqlite3_value** argv) { PickValue(ctx, argv[0], true); }

void FinalPick(sqlite3_context* ctx) {
  auto* state = static_cast<Pick*>(sqlite3_aggregate_context(ctx, 0));
  if (state == nullptr || state->value == nullptr) return sqlite3_result_null(ctx);
  sqlite3_result_value(ctx, state->value);
  sqlite3_value_free(state->value);
  state->value = nullptr;
}

void StepSpread(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return;
  auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, sizeof(Spread)));
  if (s == nullptr) return sqlite3_result_error_nomem(ctx);
  const double x = sqlite3_value_double(argv[0]);
  ++s->count;
  const double delta = x - s->mean;
  s->mean += delta / static_cast<double>(s->count);
  s->m2 += delta * (x - s->mean);
}

void FinalStDev(sqlite3_context* ctx) { FinishSpread(ctx, false, true); }
void FinalStDevP(sqlite3_context* ctx) { FinishSpread(ctx, true, true); }
void FinalVar(sqlite3_context* ctx) { FinishSpread(ctx, false, false); }
void FinalVarP(sqlite3_context* ctx) { FinishSpread(ctx, true, false); }

void StepCurrencyAverage(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  auto* state = static_cast<CurrencySum*>(sqlite3_aggregate_context(ctx, sizeof(CurrencySum)));
  if (state == nullptr) return sqlite3_result_error_nomem(ctx);
  __int128 sum;
  std::memcpy(&sum, state->sum, sizeof sum);
  sum += sqlite3_value_int64(argv[0]);
  std::memcpy(state->sum, &sum, sizeof sum);
  ++state->count;
}

void FinalCurrencyAverage(sqlite3_context* ctx) {
  const auto* state = static_cast<CurrencySum*>(sqlite3_aggregate_context(ctx, 0));
  if (state == nullptr || state->count == 0) return sqlite3_result_null(ctx);
  // The mean of values in range is in range.
  __int128 sum;
  std::memcpy(&sum, state->sum, sizeof sum);
  sqlite3_result_int64(ctx, DivideRounded(sum, state->count).value_or(0));
}

}  // namespace tablorn::engine::detail
