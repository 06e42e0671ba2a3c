// Conversions, type tests and the text operators (&, Like).
#include <cmath>
#include <memory>

#include "engine/currency.h"
#include "engine/date_text.h"
#include "engine/function_impl.h"
#include "engine/like_pattern.h"
#include "engine/text_compare.h"
#include "engine/text_limit.h"
#include "engine/value_text.h"

namespace tablorn::engine::detail {
namespace {

// The CStr text of argument i, whose kind letter follows it.
std::string_view ValueText(const Args& a, int i, std::string& scratch) {
  const char letter = a.Letter(i + 1);
  if (letter == 'D') {
    scratch.clear();
    AppendDateText(scratch, a.Number(i), a.Regional());
    return scratch;
  }
  if (letter == 'B') return BooleanText(a.Number(i) != 0);
  return a.Text(i, scratch);
}

double Ranged(const Args& a, double low, double high) {
  a.RequireValue(0);
  const double v = std::nearbyint(a.Number(0));
  if (!(v >= low && v <= high)) a.Fail("Overflow");
  return v;
}

}  // namespace

void FnIsNumeric(const Args& a) {
  if (a.IsNull(0) || a.Letter(1) == 'D') return a.ResultBool(false);
  if (sqlite3_value_type(a.Raw(0)) != SQLITE_TEXT) return a.ResultBool(true);
  std::string scratch;
  a.ResultBool(ParseNumberText(a.Text(0, scratch), a.Regional().format.DecimalSeparator).has_value());
}

void FnIsDate(const Args& a) {
  if (a.IsNull(0)) return a.ResultBool(false);
  if (a.Letter(1) == 'D') return a.ResultBool(true);
  if (sqlite3_value_type(a.Raw(0)) != SQLITE_TEXT) return a.ResultBool(false);
  std::string scratch;
  const TFormatSettings& fs = a.Regional().format;
  a.ResultBool(ParseDateText(a.Text(0, scratch), LocaleDateOrder(fs), fs).has_value());
}

void FnVal(const Args& a) {
  a.RequireValue(0);
  std::string scratch;
  const double v = ValOfText(a.Text(0, scratch));
  if (!std::isfinite(v)) a.Fail("Overflow");
  a.ResultDouble(v);
}

// Str: a blank before numbers that are not negative, always "." as the
// decimal point.
void FnStr(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  const char letter = a.Letter(1);
  std::string scratch;
  if (letter == 'D' || letter == 'B') return a.ResultText(ValueText(a, 0, scratch));
  const double v = a.Number(0);
  std::string out = v < 0 ? "" : " ";
  const char decimal = a.Regional().format.DecimalSeparator;
  AppendNumberText(out, v, decimal);
  if (decimal != '.') {
    for (char& c : out) c = c == decimal ? '.' : c;
  }
  a.ResultText(out);
}

void FnCStr(const Args& a) {
  a.RequireValue(0);
  std::string scratch;
  a.ResultText(ValueText(a, 0, scratch));
}

// The text of a value for "&", Like and the text functions; Null stays Null.
void FnText(const Args& a) {
  if (a.IsNull(0)) return a.ResultNull();
  std::string scratch;
  a.ResultText(ValueText(a, 0, scratch));
}

namespace {

// The texts of every argument joined; false when one is Null and `nullWins`,
// or when all are Null. The size of the texts is checked before anything
// is built, the whole again after.
bool Joined(const Args& a, bool nullWins, const char* op, std::string& out) {
  size_t bytes = 0;
  bool any = false;
  for (int i = 0; i < a.Count(); ++i) {
    if (a.IsNull(i)) {
      if (nullWins) return false;
      continue;
    }
    any = true;
    // A number's text is short and counted once made: asking SQLite for
    // its length would make SQLite write that text too.
    const int type = sqlite3_value_type(a.Raw(i));
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) bytes += static_cast<size_t>(sqlite3_value_bytes(a.Raw(i)));
  }
  if (!any) return false;
  if (bytes > kMaxTextBytes) {
    throw Error("Out of string space: the text would hold " + std::to_string(bytes) + " bytes, more than the " +
                std::to_string(kMaxTextBytes) + " the engine makes (in the " + std::string(op) + " operator)");
  }
  out.reserve(bytes + 32);
  for (int i = 0; i < a.Count() && out.size() <= kMaxTextBytes; ++i) {
    if (a.IsNull(i)) continue;
    std::string scratch;
    out += a.Text(i, scratch);
  }
  if (out.size() > kMaxTextBytes) {
    throw Error("Out of string space: the text would hold more than the " + std::to_string(kMaxTextBytes) +
                " bytes the engine makes (in the " + std::string(op) + " operator)");
  }
  return true;
}

// Called per row: the joined text is built in one buffer kept for the
// thread (SQLite copies the result).
std::string& JoinBuffer() {
  thread_local std::string buffer;
  buffer.clear();
  return buffer;
}

}  // namespace

void FnConcat(const Args& a) {
  std::string& out = JoinBuffer();
  if (!Joined(a, false, "&", out)) return a.ResultNull();
  a.ResultText(out);
}

void FnTextPlus(const Args& a) {
  std::string& out = JoinBuffer();
  if (!Joined(a, true, "+", out)) return a.ResultNull();
  a.ResultText(out);
}

namespace {

// The compiled pattern is kept while the pattern argument stays the same;
// SQLite may drop it at once, so it is handed over after its last use.
void MatchLike(const Args& a, LikeWildcards wildcards) {
  if (a.IsNull(0) || a.IsNull(1)) return a.ResultNull();
  std::string scratch;
  const std::string_view text = a.Text(0, scratch);
  if (const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(a.Context(), 1))) {
    return a.ResultInt(kept->Matches(text) ? 1 : 0);
  }
  std::string patternScratch;
  auto pattern = std::make_unique<LikePattern>(a.Text(1, patternScratch), wildcards);
  a.ResultInt(pattern->Matches(text) ? 1 : 0);
  sqlite3_set_auxdata(a.Context(), 1, pattern.release(), [](void* p) { delete static_cast<LikePattern*>(p); });
}

}  // namespace

void FnLike(const Args& a) { MatchLike(a, LikeWildcards::kBoth); }
void FnLikeJet(const Args& a) { MatchLike(a, LikeWildcards::kJet); }

void FnCInt(const Args& a) { a.ResultInt(static_cast<int64_t>(Ranged(a, -32768, 32767))); }
void FnCLng(const Args& a) { a.ResultInt(static_cast<int64_t>(Ranged(a, -2147483648.0, 2147483647.0))); }

void FnCDbl(const Args& a) {
  a.RequireValue(0);
  a.ResultDouble(a.Number(0));
}

void FnCSng(const Args& a) {
  a.RequireValue(0);
  const double v = a.Number(0);
  if (std::fabs(v) > 3.402823466e38) a.Fail("Overflow");
  a.ResultDouble(static_cast<double>(static_cast<float>(v)));
}

// Currency keeps four decimals, rounded half to even; the result is its
// ten-thousandths, as the engine holds Currency.
void FnCCur(const Args& a) {
  a.RequireValue(0);
  if (a.IsWhole(0)) {
    const int64_t v = sqlite3_value_int64(a.Raw(0));
    if (v > INT64_MAX / kCurrencyScale || v < INT64_MIN / kCurrencyScale) a.Fail("Overflow");
    return a.ResultInt(v * kCurrencyScale);
  }
  const std::optional<int64_t> v = CurrencyOf(a.Number(0));
  if (!v) a.Fail("Overflow");
  a.ResultInt(*v);
}

void FnCDate(const Args& a) {
  a.RequireValue(0);
  a.ResultDate(a.Date(0));
}

void FnCBool(const Args& a) {
  a.RequireValue(0);
  if (sqlite3_value_type(a.Raw(0)) == SQLITE_TEXT) {
    std::string scratch;
    const std::string_view text = a.Text(0, scratch);
    if (SameText(text, "True")) return a.ResultBool(true);
    if (SameText(text, "False")) return a.ResultBool(false);
    const auto v = ParseNumberText(text, a.Regional().format.DecimalSeparator);
    if (!v) a.Fail("Type mismatch: '" + std::string(text) + "' is not True, False or a number");
    return a.ResultBool(*v != 0);
  }
  a.ResultBool(a.Number(0) != 0);
}

void FnCByte(const Args& a) {
  a.RequireValue(0);
  const double v = std::nearbyint(a.Number(0));
  if (!(v >= 0 && v <= 255)) a.Fail("Overflow");
  a.ResultInt(static_cast<int64_t>(v));
}

// CVar: the value as it is.
void FnCVar(const Args& a) { a.ResultValue(0); }

// IsEmpty: a query's values are never uninitialized variants.
void FnIsEmpty(const Args& a) { a.ResultBool(false); }

namespace {

struct VarTypeOfKind {
  Kind kind;
  int code;
  const char* name;
};

// VarType's codes and TypeName's names; the kind follows the value ('K').
constexpr VarTypeOfKind kVarTypes[] = {
    {Kind::kBoolean, 11, "Boolean"}, {Kind::kByte, 17, "Byte"},       {Kind::kInteger, 2, "Integer"},
    {Kind::kLong, 3, "Long"},        {Kind::kBigInt, 20, "LongLong"}, {Kind::kCurrency, 6, "Currency"},
    {Kind::kSingle, 4, "Single"},    {Kind::kDouble, 5, "Double"},    {Kind::kDecimal, 14, "Decimal"},
    {Kind::kDate, 7, "Date"},        {Kind::kText, 8, "String"},      {Kind::kMemo, 8, "String"},
    {Kind::kGuid, 8, "String"},      {Kind::kBinary, 8209, "Byte()"},
};

const VarTypeOfKind* VarTypeOf(const Args& a) {
  if (a.IsNull(0)) return nullptr;
  const auto kind = static_cast<Kind>(sqlite3_value_int64(a.Raw(1)));
  for (const VarTypeOfKind& v : kVarTypes) {
    if (v.kind == kind) return &v;
  }
  // A value of no known kind: as SQLite holds it.
  static constexpr VarTypeOfKind kDouble{Kind::kDouble, 5, "Double"}, kLong{Kind::kLong, 3, "Long"},
      kString{Kind::kText, 8, "String"};
  if (a.IsWhole(0)) return &kLong;
  return sqlite3_value_type(a.Raw(0)) == SQLITE_TEXT ? &kString : &kDouble;
}

}  // namespace

void FnVarType(const Args& a) {
  const VarTypeOfKind* v = VarTypeOf(a);
  a.ResultInt(v == nullptr ? 1 : v->code);
}

void FnTypeName(const Args& a) {
  const VarTypeOfKind* v = VarTypeOf(a);
  a.ResultText(v == nullptr ? "Null" : v->name);
}
}  // namespace tablorn::engine::detail
