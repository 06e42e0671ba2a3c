// Decimal's functions inside SQLite: conversions, arithmetic, the number functions, Sum, Avg and the collation that
// orders Decimal texts.

#include "engine/decimal.h"
#include "engine/function_impl.h"

namespace tablorn::engine::detail {
namespace {

access::Decimal DecimalArg(const Args& a, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a.Raw(i)));
  const auto value = ParseDecimal(std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(a.Raw(i)))));
  if (!value) a.Fail("Type mismatch: not a Decimal");
  return *value;
}

void ResultDecimal(const Args& a, const std::optional<access::Decimal>& value) {
  if (!value) a.Fail("Overflow");
  thread_local std::string text;  // reused: one result a row
  text.clear();
  access::AppendDecimalText(text, *value);
  a.ResultText(text);
}

template <std::optional<access::Decimal> (*Op)(const access::Decimal&, const access::Decimal&)>
void Binary(const Args& a, bool negateRight) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  access::Decimal right = DecimalArg(a, 1);
  if (negateRight) right.negative = !right.negative;
  ResultDecimal(a, Op(DecimalArg(a, 0), right));
}

// The operands of \\ and Mod; false (the result set) for a Null.
bool WholeOperands(const Args& a, access::Decimal& x, access::Decimal& y) {
  if (a.IsNull(0) || a.IsNull(1)) {
    a.ResultNull();
    return false;
  }
  x = DecimalArg(a, 0);
  y = DecimalArg(a, 1);
  return true;
}

void Rounded(const Args& a, DecimalRounding rule) {
  if (a.IsNull(0)) return a.ResultNull();
  ResultDecimal(a, RoundDecimal(DecimalArg(a, 0), 0, rule));
}

struct DecimalMean {
  DecimalSum sum;
  int64_t count;
};

}  // namespace

// CDec and the translator's conversions to Decimal: whole numbers exactly,
// doubles to 15 digits, texts (in the settings' form) exactly when they
// have at most 28 digits.
void FnCDec(const Args& a) {
  a.RequireValue(0);
  switch (sqlite3_value_type(a.Raw(0))) {
    case SQLITE_INTEGER: return ResultDecimal(a, DecimalOfWhole(sqlite3_value_int64(a.Raw(0))));
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a.Raw(0)));
      const std::string_view text(p, static_cast<size_t>(sqlite3_value_bytes(a.Raw(0))));
      if (const auto exact = ParseDecimal(text, a.Regional().format.DecimalSeparator)) return ResultDecimal(a, exact);
      break;
    }
    default: break;
  }
  ResultDecimal(a, DecimalOfDouble(a.Number(0)));
}

void FnDecimalOfCurrency(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  ResultDecimal(a, DecimalOfCurrency(sqlite3_value_int64(a.Raw(0))));
}

void FnDecimalToDouble(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  a.ResultDouble(DoubleOfDecimal(DecimalArg(a, 0)));
}

void FnDecimalAdd(const Args& a) { Binary<AddDecimals>(a, false); }
void FnDecimalSubtract(const Args& a) { Binary<AddDecimals>(a, true); }
void FnDecimalMultiply(const Args& a) { Binary<MultiplyDecimals>(a, false); }

void FnDecimalDivide(const Args& a) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  const access::Decimal x = DecimalArg(a, 0), y = DecimalArg(a, 1);
  if (y.magnitude == 0) a.Fail(x.magnitude == 0 ? "Overflow: 0 / 0" : "Division by zero");
  ResultDecimal(a, DivideDecimals(x, y));
}

void FnDecimalIntDivide(const Args& a) {
  access::Decimal x, y;
  if (!WholeOperands(a, x, y)) return;
  const auto q = IntDivideDecimals(x, y);
  if (!q) a.Fail("Division by zero");
  ResultDecimal(a, q);
}

void FnDecimalMod(const Args& a) {
  access::Decimal x, y;
  if (!WholeOperands(a, x, y)) return;
  const auto r = ModDecimals(x, y);
  if (!r) a.Fail("Division by zero");
  ResultDecimal(a, r);
}

void FnDecimalAbs(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  access::Decimal v = DecimalArg(a, 0);
  v.negative = false;
  ResultDecimal(a, v);
}

void FnDecimalSgn(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const access::Decimal v = DecimalArg(a, 0);
  a.ResultInt(v.magnitude == 0 ? 0 : v.negative ? -1 : 1);
}

void FnDecimalInt(const Args& a) { Rounded(a, DecimalRounding::kFloor); }
void FnDecimalFix(const Args& a) { Rounded(a, DecimalRounding::kTruncate); }

// Round(x [, decimals]) half to even on the digits, the scale no larger than asked.
void FnDecimalRound(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t places = a.Has(1) && !a.IsNull(1) ? a.WholeNumber(1) : 0;
  if (places < 0 || places > 22) a.Fail("Invalid procedure call or argument: " + std::to_string(places) + " decimals");
  ResultDecimal(a, RoundDecimal(DecimalArg(a, 0), static_cast<int>(places), DecimalRounding::kHalfEven));
}

// A Decimal as text (CStr, "&", the text functions): its digits without
// trailing zeros, in the settings' decimal separator; CStr (a second
// argument 1) refuses Null.
void FnDecimalText(const Args& a) {
  if (a.Has(1) && a.WholeNumber(1) != 0) a.RequireValue(0);
  if (a.IsNull(0)) return a.ResultNull();
  thread_local std::string text;  // reused: one result a row
  text.clear();
  access::AppendDecimalText(text, DecimalArg(a, 0));
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    size_t end = text.find_last_not_of('0');
    if (end == point) --end;
    text.resize(end + 1);
    if (end > point) text[point] = a.Regional().format.DecimalSeparator;
  }
  a.ResultText(text);
}

void StepDecimalSum(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const Args a(ctx, argc, argv);
  if (a.IsNull(0)) return;
  auto* state = static_cast<DecimalMean*>(sqlite3_aggregate_context(ctx, sizeof(DecimalMean)));
  if (state == nullptr) return sqlite3_result_error_nomem(ctx);
  try {
    if (!AddToSum(state->sum, DecimalArg(a, 0))) a.Fail("Overflow");
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
  ++state->count;
}

void FinalDecimalSum(sqlite3_context* ctx) {
  const auto* state = static_cast<DecimalMean*>(sqlite3_aggregate_context(ctx, 0));
  if (state == nullptr || state->count == 0) return sqlite3_result_null(ctx);
  try {
    ResultDecimal(Args(ctx, 0, nullptr), SumTotal(state->sum));
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

void FinalDecimalAverage(sqlite3_context* ctx) {
  const auto* state = static_cast<DecimalMean*>(sqlite3_aggregate_context(ctx, 0));
  if (state == nullptr || state->count == 0) return sqlite3_result_null(ctx);
  try {
    ResultDecimal(Args(ctx, 0, nullptr), SumMean(state->sum, state->count));
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

int CompareDecimalTexts(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const std::string_view x(static_cast<const char*>(a), static_cast<size_t>(lengthA));
  const std::string_view y(static_cast<const char*>(b), static_cast<size_t>(lengthB));
  const auto dx = ParseDecimal(x), dy = ParseDecimal(y);
  if (dx && dy) return CompareDecimals(*dx, *dy);
  // Never met in the engine's own values; ordered, so that SQLite's sorts stay consistent.
  if (dx || dy) return dx ? -1 : 1;
  return x.compare(y);
}

}  // namespace tablorn::engine::detail
