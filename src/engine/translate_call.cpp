// Translating function calls: scalar functions, aggregates and IIf, Switch, Choose, Nz.
#include "engine/scope.h"
#include "engine/text_compare.h"

namespace tablorn::engine::detail {
namespace {

Kind ResultKind(const FunctionSpec& f, const std::vector<Value>& args) {
  const Kind first = args.empty() ? Kind::kNull : args[0].kind;
  switch (f.rule) {
    case ResultRule::kFixed: return f.result;
    case ResultRule::kFirstArg: return first;
    case ResultRule::kNumericArg:
      return IsNumber(first) ? (first == Kind::kBoolean ? Kind::kInteger : first) : Kind::kDouble;
    case ResultRule::kSum: return IsWhole(first) ? Kind::kBigInt : (first == Kind::kNull ? Kind::kDouble : first);
    case ResultRule::kAverage:
      return first == Kind::kCurrency || first == Kind::kDecimal || first == Kind::kDate ? first : Kind::kDouble;
  }
  return f.result;
}

// Abs, Sgn, Int, Fix, Round and CStr of a Decimal work on its digits.
const char* DecimalFunction(std::string_view sqlName) {
  static constexpr std::pair<std::string_view, const char*> kExact[] = {
      {"acc_abs", "acc_dabs"}, {"acc_sgn", "acc_dsgn"},     {"acc_int", "acc_dint"},
      {"acc_fix", "acc_dfix"}, {"acc_round", "acc_dround"}, {"acc_cstr", "acc_dtext"},
  };
  for (const auto& [name, exact] : kExact) {
    if (name == sqlName) return exact;
  }
  return nullptr;
}

char ParamLetter(const FunctionSpec& f, size_t k) {
  if (f.params.empty()) return 'A';
  return f.params[k < f.params.size() ? k : f.params.size() - 1];
}

}  // namespace

Value Translator::Call(const Expr& e, Scope& scope) {
  const FunctionSpec* f = FindFunction(e.text);
  if (f == nullptr) Fail(e.pos, "Undefined function '" + e.text + "' in expression");
  const int n = static_cast<int>(e.args.size());
  if (n < f->minArgs || (f->maxArgs >= 0 && n > f->maxArgs)) {
    std::string expected = std::to_string(f->minArgs);
    if (f->maxArgs != f->minArgs) expected += f->maxArgs < 0 ? " or more" : " to " + std::to_string(f->maxArgs);
    Fail(e.pos, "Wrong number of arguments used with function '" + std::string(f->name) + "': " + std::to_string(n) +
                    " given, " + expected + " expected");
  }
  for (const auto& arg : e.args) {
    if (arg->type == ExprType::kStar && !(SameText(f->name, "Count") && n == 1)) {
      Fail(arg->pos, "\"*\" stands for a value only in Count(*)");
    }
  }
  switch (f->form) {
    case CallForm::kAggregate: return Aggregate(*f, e, scope);
    case CallForm::kScalar: return Scalar(*f, e, scope);
    case CallForm::kIsNull: return Condition("(" + AsValue(Translate(*e.args[0], scope)) + " IS NULL)");
    default: return Choice(*f, e, scope);
  }
}

Value Translator::Aggregate(const FunctionSpec& f, const Expr& e, Scope& scope) {
  if (scope.aggregateDepth > 0)
    Fail(e.pos, "Cannot have aggregate function in expression (" + e.text + " inside another aggregate)");
  scope.sawAggregate = true;
  const std::string filter = scope.aggregateFilter.empty() ? "" : " FILTER (WHERE " + scope.aggregateFilter + ")";
  if (e.args[0]->type == ExprType::kStar) return Computed("COUNT(*)" + filter, Kind::kLong);
  Value out;
  ++scope.aggregateDepth;
  const Value arg = Translate(*e.args[0], scope);
  --scope.aggregateDepth;
  const bool collate = IsText(arg.kind) && (f.sqlName == "MIN" || f.sqlName == "MAX");
  out.kind = ResultKind(f, {arg});
  // Sum, Min, Max, First and Last of Currency work on the exact
  // ten-thousandths (SQLite sums integers exactly); Avg has its own.
  const bool currency = arg.kind == Kind::kCurrency && out.kind == Kind::kCurrency;
  // Decimal's are on its texts: Sum and Avg its own, Min and Max by its collation.
  const bool decimal = arg.kind == Kind::kDecimal && out.kind == Kind::kDecimal;
  std::string name = currency && f.sqlName == "AVG" ? "acc_cavg" : std::string(f.sqlName);
  if (decimal && f.sqlName == "SUM") name = "acc_dsum";
  if (decimal && f.sqlName == "AVG") name = "acc_davg";
  const char* order = collate ? " COLLATE access)" : decimal ? " COLLATE acc_decimal)" : ")";
  out.sql = name + "(" + (currency || decimal ? arg.sql : AsValue(arg)) + order + filter;
  if (f.rule == ResultRule::kFirstArg) {
    out.field = arg.field;
    out.columnName.clear();
  }
  return out;
}

// IIf, Switch, Choose and Nz return one of their values: only the chosen
// one is computed, and all of them get the kind they share (texts when
// they differ in kind).
Value Translator::Choice(const FunctionSpec& f, const Expr& e, Scope& scope) {
  std::vector<Value> args;
  for (const auto& a : e.args) args.push_back(Translate(*a, scope));
  std::vector<size_t> results;
  if (f.form == CallForm::kIIf) results = {1, 2};
  if (f.form == CallForm::kSwitch) {
    if (args.size() % 2 != 0) Fail(e.pos, "Switch needs pairs of conditions and values");
    for (size_t k = 1; k < args.size(); k += 2) results.push_back(k);
  }
  if (f.form == CallForm::kChoose) {
    for (size_t k = 1; k < args.size(); ++k) results.push_back(k);
  }
  if (f.form == CallForm::kNz) {
    if (args.size() == 1) args.push_back(Computed("''", Kind::kText));
    results = {0, 1};
  }
  Kind kind = Kind::kNull;
  for (size_t k : results) kind = MergeKinds(kind, args[k].kind);
  auto result = [&](size_t k) {
    if (IsText(kind)) return AsText(args[k]);
    if (kind == Kind::kDecimal) return AsDecimal(args[k]);
    return kind == Kind::kCurrency ? AsCurrency(args[k]) : AsValue(args[k]);
  };
  Value out;
  out.kind = kind;
  if (f.form == CallForm::kIIf) {
    out.sql = "(CASE WHEN " + args[0].sql + " THEN " + result(1) + " ELSE " + result(2) + " END)";
  } else if (f.form == CallForm::kSwitch) {
    out.sql = "(CASE";
    for (size_t k = 0; k < args.size(); k += 2) out.sql += " WHEN " + args[k].sql + " THEN " + result(k + 1);
    out.sql += " END)";
  } else if (f.form == CallForm::kChoose) {
    out.sql = "(CASE acc_index(" + AsValue(args[0]) + ")";
    for (size_t k = 1; k < args.size(); ++k) out.sql += " WHEN " + std::to_string(k) + " THEN " + result(k);
    out.sql += " END)";
  } else {
    out.sql = "COALESCE(" + result(0) + ", " + result(1) + ")";
  }
  return out;
}

Value Translator::Scalar(const FunctionSpec& f, const Expr& e, Scope& scope) {
  std::vector<Value> args;
  std::string sql = std::string(f.sqlName) + "(";
  for (size_t k = 0; k < e.args.size(); ++k) {
    args.push_back(Translate(*e.args[k], scope));
    const Value& v = args.back();
    const char letter = ParamLetter(f, k);
    sql += k == 0 ? "" : ", ";
    if (letter == 'T') {
      sql += AsText(v);
    } else if (letter == 'V') {
      sql += AsValue(v) + ", '" + KindLetter(v.kind) + "'";
    } else if (letter == 'K') {
      sql += AsValue(v) + ", " + std::to_string(static_cast<int>(v.kind));
    } else {
      sql += AsValue(v);
    }
  }
  Value out;
  out.sql = sql + ")";
  out.kind = ResultKind(f, args);
  if (!args.empty() && args[0].kind == Kind::kDecimal) {
    if (const char* exact = DecimalFunction(f.sqlName)) {
      out.sql = std::string(exact) + "(" + args[0].sql;
      if (f.sqlName == "acc_cstr") out.sql += ", 1";
      if (args.size() > 1) out.sql += ", " + AsValue(args[1]);
      out.sql += ")";
      return out;
    }
  }
  if (out.kind == Kind::kCurrency && f.sqlName == "acc_ccur" && args[0].kind == Kind::kCurrency) {
    out.sql = args[0].sql;  // CCur of Currency: the same value, all its digits
  } else if (out.kind == Kind::kCurrency && f.sqlName != "acc_ccur") {
    out.sql = "acc_cur(" + out.sql + ")";  // Abs, Int, Round ... of Currency computed as a double
  } else if (out.kind == Kind::kDecimal && f.sqlName == "acc_dec" && args[0].kind == Kind::kDecimal) {
    out.sql = args[0].sql;  // CDec of Decimal: the same digits
  } else if (out.kind == Kind::kDecimal && f.sqlName == "acc_dec" && args[0].kind == Kind::kCurrency) {
    out.sql = "acc_dcur(" + args[0].sql + ")";
  } else if (out.kind == Kind::kDecimal && f.sqlName != "acc_dec") {
    out.sql = "acc_dec(" + out.sql + ")";  // Abs, Int, Round ... of Decimal computed as a double
  }
  return out;
}

}  // namespace tablorn::engine::detail
