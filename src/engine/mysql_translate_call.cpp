// The MySQL back end's function calls: aggregates, IIf/Switch/Choose/Nz, text, number and conversion functions.
#include <array>

#include "engine/mysql_translator.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

bool Is(const std::string& name, const char* access) { return SameTextAscii(name, access); }

void Arity(const std::string& name, const std::vector<MysqlValue>& args, size_t low, size_t high) {
  if (args.size() < low || args.size() > high) {
    throw MysqlRefusal{"the function " + name + " is called with " + std::to_string(args.size()) +
                       " arguments, a number this translation does not know"};
  }
}

std::string Number(const std::string& name, const MysqlValue& v) {
  if (IsText(v.kind) || v.kind == Kind::kBinary || v.kind == Kind::kDate) {
    throw MysqlRefusal{name + " of a text or date reads it with the regional settings"};
  }
  return MysqlTranslator::AsValue(v);
}

std::string TextArg(const std::string& name, const MysqlValue& v) { return MysqlTranslator::AsText(v, name.c_str()); }

// A text of no letter that has an upper and a lower case: compared with or
// without case, it finds the same places.
bool Caseless(const std::string& text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

// Access's whole number of a value: halves rounded to even (MySQL's ROUND
// of a double does so).
std::string EvenRounded(const std::string& name, const MysqlValue& v) {
  if (IsWhole(v.kind)) return Number(name, v);
  return "ROUND(" + Number(name, v) + " * 1e0)";
}

MysqlValue Text(std::string sql) { return MysqlComputed(std::move(sql), Kind::kMemo); }

MysqlValue TextFunction(const std::string& name, const std::vector<MysqlValue>& a) {
  const auto text = [&](size_t k) { return TextArg(name, a[k]); };
  const auto number = [&](size_t k) { return Number(name, a[k]); };
  if (Is(name, "Left") || Is(name, "Right")) {
    Arity(name, a, 2, 2);
    return Text(std::string(Is(name, "Left") ? "LEFT(" : "RIGHT(") + text(0) + ", " + number(1) + ")");
  }
  if (Is(name, "Mid")) {
    Arity(name, a, 2, 3);
    return Text("SUBSTRING(" + text(0) + ", " + number(1) + (a.size() == 3 ? ", " + number(2) : "") + ")");
  }
  if (Is(name, "Len")) {
    Arity(name, a, 1, 1);
    return MysqlComputed("CHAR_LENGTH(" + text(0) + ")", Kind::kLong);
  }
  static constexpr std::array<std::pair<const char*, const char*>, 7> kPlain = {{{"UCase", "UPPER"},
                                                                                 {"LCase", "LOWER"},
                                                                                 {"Trim", "TRIM"},
                                                                                 {"LTrim", "LTRIM"},
                                                                                 {"RTrim", "RTRIM"},
                                                                                 {"StrReverse", "REVERSE"},
                                                                                 {"Space", "SPACE"}}};
  for (const auto& [access, mysql] : kPlain) {
    if (!Is(name, access)) continue;
    Arity(name, a, 1, 1);
    return Text(std::string(mysql) + "(" + (Is(name, "Space") ? number(0) : text(0)) + ")");
  }
  if (Is(name, "InStr")) {
    // InStr([start,] text, sought): found without regard to case. In an
    // empty text Access finds nothing, an empty sought text at the start
    // (LOCATE finds '' in '' and nothing past the end).
    Arity(name, a, 2, 3);
    const size_t t = a.size() == 3 ? 1 : 0;
    MysqlValue haystack = MysqlComputed(text(t), Kind::kMemo);
    haystack.collated = a[t].collated;
    const std::string hay = MysqlTranslator::Collated(haystack);
    const std::string sought = text(t + 1);
    const std::string start = t == 1 ? EvenRounded(name, a[0]) : "1";
    return MysqlComputed("IF(CHAR_LENGTH(" + hay + ") = 0 AND " + sought + " IS NOT NULL, 0, IF(CHAR_LENGTH(" + sought +
                             ") = 0 AND " + hay + " IS NOT NULL, " + start + ", LOCATE(" + sought + ", " + hay +
                             (t == 1 ? ", " + start : "") + ")))",
                         Kind::kLong);
  }
  if (Is(name, "Replace")) {
    Arity(name, a, 3, 3);
    if (!a[1].literal || !Caseless(*a[1].literal)) {
      throw MysqlRefusal{
          "Replace finds the text without regard to case in Access, MySQL's REPLACE with it; only a sought text "
          "without letters reads alike"};
    }
    return Text("REPLACE(" + text(0) + ", " + text(1) + ", " + text(2) + ")");
  }
  if (Is(name, "String")) {
    Arity(name, a, 2, 2);
    if (!IsText(a[1].kind)) throw MysqlRefusal{"String with a character code"};
    return Text("REPEAT(LEFT(" + text(1) + ", 1), " + number(0) + ")");
  }
  return MysqlValue{};
}

MysqlValue NumberFunction(const std::string& name, const std::vector<MysqlValue>& a) {
  static constexpr std::array<std::pair<const char*, const char*>, 8> kDoubles = {{{"Sqr", "SQRT"},
                                                                                   {"Exp", "EXP"},
                                                                                   {"Log", "LN"},
                                                                                   {"Sin", "SIN"},
                                                                                   {"Cos", "COS"},
                                                                                   {"Tan", "TAN"},
                                                                                   {"Atn", "ATAN"},
                                                                                   {"CDbl", ""}}};
  for (const auto& [access, mysql] : kDoubles) {
    if (!Is(name, access)) continue;
    Arity(name, a, 1, 1);
    return MysqlComputed(std::string(mysql) + "(" + Number(name, a[0]) + " * 1e0)", Kind::kDouble);
  }
  const Kind kind = a.empty() ? Kind::kValue : a[0].kind == Kind::kBoolean ? Kind::kInteger : a[0].kind;
  if (Is(name, "Abs") || Is(name, "Sgn")) {
    Arity(name, a, 1, 1);
    return MysqlComputed(std::string(Is(name, "Abs") ? "ABS(" : "SIGN(") + Number(name, a[0]) + ")",
                         Is(name, "Abs") ? kind : Kind::kInteger);
  }
  if (Is(name, "Int") || Is(name, "Fix")) {
    Arity(name, a, 1, 1);
    if (IsWhole(a[0].kind)) return MysqlComputed(Number(name, a[0]), kind);
    return MysqlComputed(
        std::string(Is(name, "Int") ? "FLOOR(" : "TRUNCATE(") + Number(name, a[0]) + (Is(name, "Int") ? ")" : ", 0)"),
        kind);
  }
  if (Is(name, "Round")) {
    // Halves to even on the double, as Access does.
    Arity(name, a, 1, 2);
    if (IsWhole(a[0].kind)) return MysqlComputed(Number(name, a[0]), kind);
    // Null places round to a whole number in the engine; MySQL's ROUND gives NULL.
    const std::string places = a.size() == 2 ? ", COALESCE(" + Number(name, a[1]) + ", 0)" : "";
    if (a[0].kind != Kind::kDouble && a[0].kind != Kind::kSingle) {
      throw MysqlRefusal{"Round of an exact number rounds halves to even in Access, away from zero in MySQL"};
    }
    return MysqlComputed("ROUND(" + Number(name, a[0]) + " * 1e0" + places + ")", Kind::kDouble);
  }
  if (Is(name, "CLng") || Is(name, "CInt") || Is(name, "CByte")) {
    Arity(name, a, 1, 1);
    const Kind to = Is(name, "CLng") ? Kind::kLong : Is(name, "CInt") ? Kind::kInteger : Kind::kByte;
    return MysqlComputed("CAST(" + EvenRounded(name, a[0]) + " AS SIGNED)", to);
  }
  if (Is(name, "CSng")) {
    Arity(name, a, 1, 1);
    return MysqlComputed("CAST(" + Number(name, a[0]) + " AS FLOAT)", Kind::kSingle);
  }
  if (Is(name, "CCur")) {
    // Currency as DECIMAL(19,4): its sums and products stay exact. A
    // double is rounded half to even to four decimals as Access rounds it
    // (MySQL's ROUND of a double does so, its CAST rounds halves away from
    // zero).
    Arity(name, a, 1, 1);
    const std::string x = Number(name, a[0]);
    if (a[0].kind == Kind::kDouble || a[0].kind == Kind::kSingle || a[0].kind == Kind::kValue) {
      return MysqlComputed("CAST(ROUND(" + x + " * 10000e0) / 10000 AS DECIMAL(19,4))", Kind::kCurrency);
    }
    if (a[0].kind == Kind::kCurrency) return a[0];
    if (a[0].kind == Kind::kDecimal) return MysqlComputed(CurrencyRounded(x), Kind::kCurrency);
    return MysqlComputed("CAST(" + x + " AS DECIMAL(19,4))", Kind::kCurrency);
  }
  if (Is(name, "CBool")) {
    Arity(name, a, 1, 1);
    return MysqlCondition("(" + Number(name, a[0]) + " <> 0)");
  }
  if (Is(name, "CStr")) {
    Arity(name, a, 1, 1);
    return Text(TextArg(name, a[0]));
  }
  if (Is(name, "CDate")) {
    Arity(name, a, 1, 1);
    if (a[0].kind == Kind::kDate) return a[0];
    // The whole days, then the fraction's time of that day, as Access reads
    // a number as a date (-1.5 is noon of 1899-12-29).
    return MysqlComputed(MysqlNumberDate(Number(name, a[0])), Kind::kDate);
  }
  return MysqlValue{};
}

}  // namespace

MysqlValue MysqlTranslator::Aggregate(const std::string& name, const Expr& e, MysqlScope& scope) {
  if (e.args.size() == 1 && e.args[0]->type == ExprType::kStar) {
    if (!Is(name, "Count")) throw MysqlRefusal{"\"*\" stands for a value only in Count(*)"};
    return MysqlComputed("COUNT(*)", Kind::kLong);
  }
  if (e.args.size() != 1) throw MysqlRefusal{"the aggregate " + name + " takes one argument"};
  if (Is(name, "First") || Is(name, "Last")) {
    throw MysqlRefusal{"Access's " + name +
                       " takes the value of the first or last record read, which MySQL does not keep"};
  }
  const MysqlValue v = Expression(*e.args[0], scope);
  const std::string x = AsValue(v);
  if (Is(name, "Count")) return MysqlComputed("COUNT(" + x + ")", Kind::kLong);
  if (Is(name, "Min") || Is(name, "Max")) {
    MysqlValue out = MysqlComputed(std::string(Is(name, "Min") ? "MIN(" : "MAX(") + Collated(v) + ")",
                                   v.kind == Kind::kNull ? Kind::kValue : v.kind);
    out.collated = IsText(v.kind);
    return out;
  }
  if (IsText(v.kind) || v.kind == Kind::kDate) throw MysqlRefusal{name + " of a text or date"};
  if (Is(name, "Sum")) {
    const Kind kind = IsWhole(v.kind) || v.kind == Kind::kCurrency || v.kind == Kind::kDecimal ? v.kind : Kind::kDouble;
    return MysqlComputed("SUM(" + x + ")", kind == Kind::kBoolean ? Kind::kLong : kind);
  }
  if (Is(name, "Avg")) {
    if (v.kind == Kind::kCurrency) return MysqlComputed(CurrencyRounded("AVG(" + x + ")"), v.kind);
    // MySQL keeps four decimals more than the Decimal's scale, the engine 28
    // digits: a double agrees to 15 digits.
    if (v.kind == Kind::kDecimal) return MysqlComputed("AVG(" + x + " * 1e0)", Kind::kDouble);
    return MysqlComputed("AVG(" + x + " * 1e0)", Kind::kDouble);
  }
  static constexpr std::array<std::pair<const char*, const char*>, 4> kSpread = {
      {{"StDev", "STDDEV_SAMP"}, {"StDevP", "STDDEV_POP"}, {"Var", "VAR_SAMP"}, {"VarP", "VAR_POP"}}};
  for (const auto& [access, mysql] : kSpread) {
    if (Is(name, access)) return MysqlComputed(std::string(mysql) + "(" + x + " * 1e0)", Kind::kDouble);
  }
  throw MysqlRefusal{"the aggregate " + name + " has no MySQL form"};
}

// IIf, Switch, Choose and Nz: every value gets the kind they share, as the
// engine gives it (texts when they differ).
MysqlValue MysqlTranslator::Choice(const std::string& name, const Expr& e, MysqlScope& scope) {
  std::vector<MysqlValue> args;
  for (const ExprPtr& a : e.args) args.push_back(Expression(*a, scope));
  std::vector<size_t> results;
  if (Is(name, "IIf")) {
    if (args.size() != 3) throw MysqlRefusal{"IIf takes three arguments"};
    results = {1, 2};
  } else if (Is(name, "Switch")) {
    if (args.empty() || args.size() % 2 != 0) throw MysqlRefusal{"Switch needs pairs of a condition and a value"};
    for (size_t k = 1; k < args.size(); k += 2) results.push_back(k);
  } else if (Is(name, "Choose")) {
    if (args.size() < 2) throw MysqlRefusal{"Choose needs an index and a value"};
    for (size_t k = 1; k < args.size(); ++k) results.push_back(k);
  } else {
    if (args.empty() || args.size() > 2) throw MysqlRefusal{"Nz takes one or two arguments"};
    if (args.size() == 1) {
      // Nz of a Null without a second argument is an empty text in a query.
      MysqlValue empty = MysqlComputed("''", Kind::kText);
      empty.literal = "";
      args.push_back(empty);
    }
    results = {0, 1};
  }
  Kind kind = Kind::kNull;
  for (size_t k : results) kind = MergeKinds(kind, args[k].kind);
  // A number among dates is a day number, as the engine reads it.
  const auto result = [&](size_t k) {
    if (IsText(kind)) return AsText(args[k], name.c_str());
    if (kind == Kind::kDate && IsNumber(args[k].kind)) return MysqlNumberDate(AsValue(args[k]));
    return AsValue(args[k]);
  };
  std::string sql;
  if (Is(name, "IIf")) {
    sql = "IF(" + AsCondition(args[0]) + ", " + result(1) + ", " + result(2) + ")";
  } else if (Is(name, "Switch")) {
    sql = "(CASE";
    for (size_t k = 0; k < args.size(); k += 2) sql += " WHEN " + AsCondition(args[k]) + " THEN " + result(k + 1);
    sql += " END)";
  } else if (Is(name, "Choose")) {
    sql = "(CASE " + EvenRounded(name, args[0]);
    for (size_t k = 1; k < args.size(); ++k) sql += " WHEN " + std::to_string(k) + " THEN " + result(k);
    sql += " END)";
  } else {
    sql = "COALESCE(" + result(0) + ", " + result(1) + ")";
  }
  return MysqlComputed(sql, kind);
}

MysqlValue MysqlTranslator::Call(const Expr& e, MysqlScope& scope) {
  const std::string& name = e.text;
  for (const char* aggregate :
       {"Count", "Sum", "Avg", "Min", "Max", "StDev", "StDevP", "Var", "VarP", "First", "Last"}) {
    if (Is(name, aggregate)) return Aggregate(name, e, scope);
  }
  for (const char* choice : {"IIf", "Switch", "Choose", "Nz"}) {
    if (Is(name, choice)) return Choice(name, e, scope);
  }
  if (Is(name, "IsNull")) {
    if (e.args.size() != 1) throw MysqlRefusal{"IsNull takes one argument"};
    return MysqlCondition("(" + Expression(*e.args[0], scope).sql + " IS NULL)");
  }
  std::vector<MysqlValue> args;
  for (const ExprPtr& a : e.args) args.push_back(Expression(*a, scope));
  MysqlValue v = TextFunction(name, args);
  if (v.sql.empty()) v = NumberFunction(name, args);
  if (v.sql.empty()) v = DateCall(name, args);
  if (v.sql.empty()) throw MysqlRefusal{"the function " + name + " has no MySQL form"};
  return v;
}

}  // namespace tablorn::engine::detail
