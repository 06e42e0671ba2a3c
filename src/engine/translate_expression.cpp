// Translating expressions: literals, column names, operators and conditions.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/date_text.h"
#include "engine/parameters.h"
#include "engine/parser.h"
#include "engine/scope.h"
#include "engine/text_compare.h"
#include "engine/token.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

// value [NOT] IN (set), compared as text where either side is text, by
// value where Decimals meet only exact numbers.
Value InCondition(const std::string& value, const char* collation, bool negated, const std::string& set) {
  return Condition("((" + value + ")" + collation + (negated ? " NOT IN (" : " IN (") + set + "))");
}

const char* InCollation(bool text, bool decimal) {
  return text ? " COLLATE access" : decimal ? " COLLATE acc_decimal" : "";
}

// Whether a value takes part in a Decimal's exact comparison.
bool Exact(Kind k) { return DecimalWins(k, Kind::kDecimal); }

bool IsComparison(const std::string& op) {
  return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// A table's few columns are searched in turn; a subquery's many (tens of
// thousands in a hostile statement) through a hash of their names. The
// first of equal names wins either way.
const SourceColumn* FindColumn(const Source& s, std::string_view name) {
  constexpr size_t kFew = 64;
  if (s.columns.size() <= kFew) {
    for (const SourceColumn& c : s.columns) {
      if (SameText(c.name, name)) return &c;
    }
    return nullptr;
  }
  if (s.byKey.empty()) {
    for (size_t k = 0; k < s.columns.size(); ++k) s.byKey.emplace(NameKey(s.columns[k].name), k);
  }
  const auto found = s.byKey.find(NameKey(name));
  return found == s.byKey.end() ? nullptr : &s.columns[found->second];
}

}  // namespace

Value Condition(std::string sql) {
  Value v;
  v.sql = std::move(sql);
  v.kind = Kind::kBoolean;
  v.condition = true;
  return v;
}

Value Computed(std::string sql, Kind kind) {
  Value v;
  v.sql = std::move(sql);
  v.kind = kind;
  return v;
}

Value Chain(const Value& left, std::string_view level, std::string_view op, const std::string& right, Kind kind,
            bool condition, std::string_view open) {
  Value v;
  if (left.chain == level) {
    v.sql.reserve(left.sql.size() + op.size() + right.size());
    v.sql.append(left.sql, 0, left.sql.size() - 1).append(op).append(right) += ')';
  } else {
    v.sql = std::string(open) + left.sql;
    v.sql.append(op).append(right) += ')';
  }
  v.kind = kind;
  v.condition = condition;
  v.chain = level;
  return v;
}

Value ColumnValue(const Source& s, const SourceColumn& c) {
  Value v;
  v.sql = s.sqlAlias + "." + c.sql;
  v.kind = c.kind;
  v.field = c.field;
  v.columnName = c.name;
  v.qualifier = s.name;
  return v;
}

std::string NumberLiteral(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, r.ptr);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

std::string Translator::AsValue(const Value& v) const {
  if (v.condition) return "(-(" + v.sql + "))";
  if (v.kind == Kind::kCurrency) return "(" + v.sql + " / 10000.0)";
  if (v.kind == Kind::kDecimal) return "acc_ddbl(" + v.sql + ")";
  return v.sql;
}

std::string Translator::KeyOf(const Value& v) const {
  if (v.kind == Kind::kDecimal) return v.sql + " COLLATE acc_decimal";
  return AsValue(v) + (IsText(v.kind) ? " COLLATE access" : "");
}

std::string Translator::AsDecimal(const Value& v) const {
  if (v.kind == Kind::kDecimal || v.kind == Kind::kNull) return v.sql;
  if (v.kind == Kind::kCurrency) return "acc_dcur(" + v.sql + ")";
  return "acc_dec(" + AsValue(v) + ")";
}

std::string Translator::AsCurrency(const Value& v) const {
  if (v.kind == Kind::kCurrency || v.kind == Kind::kNull) return v.sql;
  if (IsWhole(v.kind)) return "(" + AsValue(v) + " * 10000)";
  return "acc_cur(" + AsValue(v) + ")";
}

std::string Translator::AsResult(const Value& v) const {
  return v.kind == Kind::kCurrency || v.kind == Kind::kDecimal ? v.sql : AsValue(v);
}

std::string Translator::AsText(const Value& v) const {
  if (IsText(v.kind) || v.kind == Kind::kNull) return v.sql;
  if (v.kind == Kind::kDecimal) return "acc_dtext(" + v.sql + ")";
  return "acc_text(" + AsValue(v) + ", '" + KindLetter(v.kind) + "')";
}

Translator::Descent Translator::Descend(size_t pos) {
  if (depth_ >= kMaxTranslationDepth) {
    throw LimitError("The expression is nested too deeply (at " + PositionText(sql_, pos) + " of " + where_ + ")");
  }
  return Descent{++depth_};
}

Value Translator::Translate(const Expr& e, Scope& scope) {
  const Descent descent = Descend(e.pos);
  switch (e.type) {
    case ExprType::kNumber: {
      const bool whole = e.text.find_first_of(".eE") == std::string::npos;
      return Computed(e.text, whole && e.number <= 2147483647.0 ? Kind::kLong : Kind::kDouble);
    }
    case ExprType::kString: {
      Value v = Computed(QuoteText(e.text), Kind::kText);
      v.literal = e.text;
      return v;
    }
    case ExprType::kDate: return Computed(NumberLiteral(e.number), Kind::kDate);
    case ExprType::kBoolean: return Computed(e.number != 0 ? "-1" : "0", Kind::kBoolean);
    case ExprType::kNull: return Computed("NULL", Kind::kNull);
    case ExprType::kColumn: return Column(e, scope);
    case ExprType::kStar: Fail(e.pos, "\"*\" stands for a value only in Count(*)");
    case ExprType::kUnary: return Unary(e, scope);
    case ExprType::kBinary: return Binary(e, scope);
    case ExprType::kFunction: return Call(e, scope);
    case ExprType::kBetween: return Between(e, scope);
    case ExprType::kInList: return InList(e, scope);
    case ExprType::kLike: return Like(e, scope);
    case ExprType::kIsNull: {
      const Value v = Translate(*e.args[0], scope);
      return Condition("(" + AsValue(v) + (e.negated ? " IS NOT NULL)" : " IS NULL)"));
    }
    case ExprType::kInQuery:
    case ExprType::kExists:
    case ExprType::kSubquery: return Subquery(e, scope);
    case ExprType::kQuantified: return Quantified(e, scope);
    case ExprType::kParameter: return Parameter(e.text, e.pos);
  }
  Fail(e.pos, "Unsupported expression");
}

// A name is a column of this SELECT's tables, an alias of one of its items,
// a column of an enclosing query, or a function without arguments.
Value Translator::Column(const Expr& e, Scope& scope) {
  const std::string& name = e.names.back();
  const std::string display = e.names.size() == 2 ? e.names[0] + "." + name : name;
  // A declared parameter hides a column of its name, as in Access.
  if (e.names.size() == 1 && Declared(name) != nullptr) return Parameter(name, e.pos);
  for (const Scope* s = &scope; s != nullptr; s = s->outer) {
    const Source* source = nullptr;
    const SourceColumn* column = nullptr;
    for (const Source& candidate : s->sources) {
      if (e.names.size() == 2 && !SameText(candidate.name, e.names[0])) continue;
      const SourceColumn* c = FindColumn(candidate, name);
      if (c == nullptr) continue;
      if (column != nullptr) {
        Fail(e.pos, "The column name '" + name + "' could refer to more than one table in the FROM clause");
      }
      source = &candidate;
      column = c;
    }
    if (column != nullptr) {
      Value v = ColumnValue(*source, *column);
      if (s == &scope && scope.aggregateDepth == 0 && scope.bareColumns != nullptr) {
        scope.bareColumns->emplace_back(display, v.sql);
      }
      return v;
    }
    if (s == &scope && e.names.size() == 1 && scope.select != nullptr) {
      const auto& items = scope.select->items;
      for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k].expr || scope.resolving[k] || !SameText(items[k].alias, name)) continue;
        scope.resolving[k] = true;
        Value v = Translate(*items[k].expr, scope);
        scope.resolving[k] = false;
        return v;
      }
    }
  }
  if (e.names.size() == 1) {
    const FunctionSpec* f = FindFunction(name);
    if (f != nullptr && f->minArgs == 0) {
      Expr call;
      call.type = ExprType::kFunction;
      call.pos = e.pos;
      call.text = name;
      return Call(call, scope);
    }
  }
  // Access asks for any name it cannot resolve; one given is used.
  if (Given(e.text)) return Parameter(e.text, e.pos);
  Fail(e.pos, "Unknown column '" + display + "'");
}

void Translator::Declare(const std::vector<ParameterDecl>& declared) {
  for (const ParameterDecl& d : declared) {
    if (!ParameterKind(d.type))
      Fail(d.pos, "The parameter [" + d.name + "] has a type Access does not know: " + d.type);
  }
  declared_ = declared;
}

const ParameterDecl* Translator::Declared(std::string_view name) const {
  for (const ParameterDecl& d : declared_) {
    if (SameParameterName(d.name, name)) return &d;
  }
  return nullptr;
}

bool Translator::Given(std::string_view name) const {
  for (const ParameterValue& g : given_) {
    if (SameParameterName(g.name, name)) return true;
  }
  return false;
}

Value Translator::Parameter(const std::string& name, size_t pos) {
  const ParameterDecl* declared = Declared(name);
  const Kind kind = declared != nullptr ? *ParameterKind(declared->type) : Kind::kValue;
  const std::string shown = name.front() == '[' ? name : "[" + (declared != nullptr ? declared->name : name) + "]";
  for (const ParameterValue& g : given_) {
    if (!SameParameterName(g.name, name)) continue;
    Kind literalKind = kind;
    const std::optional<std::string> literal = ParameterLiteral(g.value, kind, regional_, literalKind);
    if (!literal)
      Fail(pos, "The value '" + g.value + "' given for the parameter " + shown + " is not a " + KindName(kind));
    Value v = Computed(*literal, literalKind);
    if (IsText(literalKind)) v.literal = g.value;
    return v;
  }
  std::string plain;
  for (char c : shown) {
    if (c != '[' && c != ']') plain += c;
  }
  Fail(pos, "The statement needs a value for the parameter " + shown + " (" + KindName(kind) +
                "), which Access would ask for; give it as --param=\"" + plain + "=value\"");
}

Value Translator::Unary(const Expr& e, Scope& scope) {
  const Value v = Translate(*e.args[0], scope);
  if (e.text == "+") return v;
  if (e.text == "-") {
    const Kind kind = v.kind == Kind::kBoolean ? Kind::kInteger : v.kind;
    if (kind == Kind::kDecimal) return Computed("acc_dsub('0', " + v.sql + ")", kind);
    return Computed("(-" + AsResult(v) + ")", kind);
  }
  if (IsWhole(v.kind) && v.kind != Kind::kBoolean && !v.condition) return Computed("(~" + v.sql + ")", v.kind);
  return Condition("(NOT " + v.sql + ")");
}

Value Translator::Binary(const Expr& e, Scope& scope) {
  const std::string& op = e.text;
  if (op == "AND" || op == "OR" || op == "XOR" || op == "EQV" || op == "IMP") return Logical(e, scope);
  if (op == "&") return Concat(e, scope);
  Value l = Translate(*e.args[0], scope);
  Value r = Translate(*e.args[1], scope);
  if (IsComparison(op)) return Comparison(op, std::move(l), std::move(r), e.pos);
  const std::string a = AsValue(l), b = AsValue(r);
  // Currency computes exactly in ten-thousandths: sums and differences of
  // the scaled values, products with whole numbers, and Currency times
  // Currency rounded to four decimals.
  const bool currency = ArithmeticKind(l.kind, r.kind) == Kind::kCurrency;
  // Decimal likewise, on the texts of its exact digits.
  // A Decimal divided is a Decimal too; \ and Mod round its digits, not a double's.
  if (DecimalWins(l.kind, r.kind) && op != "^") {
    const char* name = op == "+"    ? "acc_dadd("
                       : op == "-"  ? "acc_dsub("
                       : op == "*"  ? "acc_dmul("
                       : op == "/"  ? "acc_ddiv("
                       : op == "\\" ? "acc_dintdiv("
                                    : "acc_dmod(";
    return Computed(name + AsDecimal(l) + ", " + AsDecimal(r) + ")", Kind::kDecimal);
  }
  // A value whose SQL is its own (no conversion around it) may continue a chain.
  const bool plain = a == l.sql;
  if (op == "+") {
    if (IsText(l.kind) && IsText(r.kind)) {
      // A function rather than SQLite's "||", which knows no limit of the engine's.
      return Chain(l, "acc_tplus", ", ", b, Kind::kMemo, false, "acc_tplus(");
    }
    if (currency) return Computed("acc_cadd(" + AsCurrency(l) + ", " + AsCurrency(r) + ")", Kind::kCurrency);
    const Kind kind = ArithmeticKind(l.kind, r.kind);
    return plain ? Chain(l, "+-", " + ", b, kind) : Computed("(" + a + " + " + b + ")", kind);
  }
  if (op == "-") {
    if (currency) return Computed("acc_csub(" + AsCurrency(l) + ", " + AsCurrency(r) + ")", Kind::kCurrency);
    const Kind kind = l.kind == Kind::kDate && r.kind == Kind::kDate ? Kind::kDouble : ArithmeticKind(l.kind, r.kind);
    return plain ? Chain(l, "+-", " - ", b, kind) : Computed("(" + a + " - " + b + ")", kind);
  }
  if (op == "*") {
    if (currency && l.kind == Kind::kCurrency && r.kind == Kind::kCurrency) {
      return Computed("acc_cmul(" + l.sql + ", " + r.sql + ")", Kind::kCurrency);
    }
    if (currency) {
      return Computed(
          l.kind == Kind::kCurrency ? "acc_cmulw(" + l.sql + ", " + b + ")" : "acc_cmulw(" + r.sql + ", " + a + ")",
          Kind::kCurrency);
    }
    const Kind kind = ArithmeticKind(l.kind, r.kind) == Kind::kDate ? Kind::kDouble : ArithmeticKind(l.kind, r.kind);
    return plain ? Chain(l, "*", " * ", b, kind) : Computed("(" + a + " * " + b + ")", kind);
  }
  if (op == "/") return Computed("acc_div(" + a + ", " + b + ")", Kind::kDouble);
  if (op == "\\") {
    // Long operands (and narrower) divide to a Long, as in Access: -2147483648 \ -1 overflows.
    const bool toLong = IsWhole(l.kind) && IsWhole(r.kind) && l.kind <= Kind::kLong && r.kind <= Kind::kLong;
    return Computed("acc_intdiv(" + a + ", " + b + (toLong ? ", 32)" : ")"), Kind::kBigInt);
  }
  if (op == "MOD") return Computed("acc_mod(" + a + ", " + b + ")", Kind::kBigInt);
  return Computed("acc_pow(" + a + ", " + b + ")", Kind::kDouble);
}

// AND, OR ... are logical on Yes/No values and conditions, bitwise on whole
// numbers, as in Access.
Value Translator::Logical(const Expr& e, Scope& scope) {
  const Value l = Translate(*e.args[0], scope);
  const Value r = Translate(*e.args[1], scope);
  const std::string& op = e.text;
  const bool bitwise = IsWhole(l.kind) && IsWhole(r.kind) && l.kind != Kind::kBoolean && r.kind != Kind::kBoolean &&
                       !l.condition && !r.condition;
  if (bitwise) {
    const Kind kind = l.kind > r.kind ? l.kind : r.kind;
    if (op == "AND") return Chain(l, "&", " & ", r.sql, kind);
    if (op == "OR") return Chain(l, "|", " | ", r.sql, kind);
    if (op == "XOR") return Computed("((" + l.sql + " | " + r.sql + ") - (" + l.sql + " & " + r.sql + "))", kind);
  }
  const std::string a = "(" + l.sql + ")", b = "(" + r.sql + ")";
  if (op == "AND" || op == "OR") {
    // A chain of conditions holds its first one in parentheses, as the others.
    const std::string_view level = op == "AND" ? "AND" : "OR";
    Value first = l;
    if (l.chain != level) first.sql = a;
    return Chain(first, level, op == "AND" ? " AND " : " OR ", b, Kind::kBoolean, true);
  }
  if (op == "XOR") return Condition("((" + a + " <> 0) <> (" + b + " <> 0))");
  if (op == "EQV") return Condition("((" + a + " <> 0) = (" + b + " <> 0))");
  return Condition("((NOT " + a + ") OR " + b + ")");
}

// A date compared with a text: a literal is read as a date now (in the
// locale's order, ISO too), any other text when the row is read.
void Translator::MatchDate(Value& a, Value& b, size_t pos) {
  Value* text = nullptr;
  if (a.kind == Kind::kDate && IsText(b.kind)) text = &b;
  if (b.kind == Kind::kDate && IsText(a.kind)) text = &a;
  if (text == nullptr) return;
  if (text->literal) {
    const auto date = ParseDateText(*text->literal, LocaleDateOrder(regional_.format), regional_.format);
    if (!date) Fail(pos, "Data type mismatch in criteria expression: '" + *text->literal + "' is not a date");
    text->sql = NumberLiteral(*date);
  } else {
    text->sql = "acc_cdate(" + text->sql + ")";
  }
  text->chain = {};
  text->kind = Kind::kDate;
  text->literal.reset();
}

Value Translator::Comparison(const std::string& op, Value l, Value r, size_t pos) {
  MatchDate(l, r, pos);
  const bool text = IsText(l.kind) || IsText(r.kind);
  // Decimals compare by value, their texts under their own collation.
  if (!text && DecimalWins(l.kind, r.kind)) {
    return Condition("(" + AsDecimal(l) + " " + op + " (" + AsDecimal(r) + ") COLLATE acc_decimal)");
  }
  return Condition("(" + AsValue(l) + " " + op + " (" + AsValue(r) + ")" + (text ? " COLLATE access)" : ")"));
}

// "&" joins texts; Null counts as empty unless every operand is Null.
Value Translator::Concat(const Expr& e, Scope& scope) {
  std::vector<const Expr*> operands;
  const Expr* left = &e;
  while (left->type == ExprType::kBinary && left->text == "&") {
    operands.push_back(left->args[1].get());
    left = left->args[0].get();
  }
  operands.push_back(left);
  std::vector<std::string> texts;
  for (size_t k = operands.size(); k-- > 0;) texts.push_back(AsText(Translate(*operands[k], scope)));
  // Calls of a few operands each, joined by calls of a few such calls: few
  // arguments per call (SQLite allows 127) and little nesting, however long
  // the chain; Null stays Null only where every operand is.
  constexpr size_t kGroup = 8;
  do {
    std::vector<std::string> calls;
    for (size_t k = 0; k < texts.size(); k += kGroup) {
      std::string sql = "acc_concat(";
      for (size_t j = k; j < std::min(k + kGroup, texts.size()); ++j) sql += (j == k ? "" : ", ") + texts[j];
      calls.push_back(sql + ")");
    }
    texts = std::move(calls);
  } while (texts.size() > 1);
  return Computed(texts[0], Kind::kMemo);
}

Value Translator::Like(const Expr& e, Scope& scope) {
  const Value v = Translate(*e.args[0], scope);
  const Value p = Translate(*e.args[1], scope);
  // Saved queries keep Access's own wildcards: % and _ are themselves there.
  const std::string sql = (expanding_.empty() ? "acc_like(" : "acc_like_jet(") + AsText(v) + ", " + AsText(p) + ")";
  return Condition(e.negated ? "(NOT " + sql + ")" : sql);
}

Value Translator::Between(const Expr& e, Scope& scope) {
  Value v = Translate(*e.args[0], scope);
  Value low = Translate(*e.args[1], scope);
  Value high = Translate(*e.args[2], scope);
  MatchDate(v, low, e.pos);
  MatchDate(v, high, e.pos);
  const bool text = IsText(v.kind) || IsText(low.kind) || IsText(high.kind);
  if (!text && DecimalWins(v.kind, low.kind) && DecimalWins(v.kind, high.kind)) {
    return Condition("((" + AsDecimal(v) + ") COLLATE acc_decimal" + (e.negated ? " NOT" : "") + " BETWEEN " +
                     AsDecimal(low) + " AND " + AsDecimal(high) + ")");
  }
  return Condition("((" + AsValue(v) + ")" + (text ? " COLLATE access" : "") + (e.negated ? " NOT" : "") + " BETWEEN " +
                   AsValue(low) + " AND " + AsValue(high) + ")");
}

Value Translator::InList(const Expr& e, Scope& scope) {
  Value v = Translate(*e.args[0], scope);
  bool text = IsText(v.kind);
  std::vector<Value> items;
  for (size_t k = 1; k < e.args.size(); ++k) {
    items.push_back(Translate(*e.args[k], scope));
    MatchDate(v, items.back(), e.args[k]->pos);
    text = text || IsText(items.back().kind);
  }
  // Decimals among whole numbers and Currency: all of them as Decimals, by value.
  bool decimal = !text && Exact(v.kind), any = v.kind == Kind::kDecimal;
  for (const Value& item : items) {
    decimal = decimal && Exact(item.kind);
    any = any || item.kind == Kind::kDecimal;
  }
  decimal = decimal && any;
  std::string list;
  for (const Value& item : items) list += (list.empty() ? "" : ", ") + (decimal ? AsDecimal(item) : AsValue(item));
  return InCondition(decimal ? AsDecimal(v) : AsValue(v), InCollation(text, decimal), e.negated, list);
}

Value Translator::Subquery(const Expr& e, Scope& scope) {
  const QueryOut sub = TranslateQuery(*e.query, &scope);
  if (e.type == ExprType::kExists) return Condition("(EXISTS (" + sub.sql + "))");
  if (sub.columns.size() != 1) Fail(e.pos, "A subquery used as a value or with IN must select exactly one column");
  if (e.type == ExprType::kSubquery) {
    Value v = Computed("(" + sub.sql + ")", sub.columns[0].kind);
    v.field = sub.columns[0].field;
    return v;
  }
  const Value v = Translate(*e.args[0], scope);
  const bool text = IsText(v.kind) || IsText(sub.columns[0].kind);
  const Kind column = sub.columns[0].kind;
  // A Decimal on either side and exact numbers on both: Decimals, by value.
  if (!text && DecimalWins(v.kind, column)) {
    const std::string set = column == Kind::kDecimal
                                ? sub.sql
                                : "SELECT " + AsDecimal(Computed("\"c1\"", column)) + " FROM (" + sub.sql + ")";
    return InCondition(AsDecimal(v), InCollation(false, true), e.negated, set);
  }
  // Otherwise the value is compared as a number: a Currency column as one too.
  const std::string set = column == Kind::kCurrency  ? "SELECT (\"c1\" / 10000.0) FROM (" + sub.sql + ")"
                          : column == Kind::kDecimal ? "SELECT acc_ddbl(\"c1\") FROM (" + sub.sql + ")"
                                                     : sub.sql;
  return InCondition(AsValue(v), InCollation(text, false), e.negated, set);
}

// value op ANY/ALL (subquery) with SQL's three values: ANY is true when one
// comparison is true, ALL false when one is false; otherwise Null when a
// comparison is Null; over no rows ANY is false and ALL true.
Value Translator::Quantified(const Expr& e, Scope& scope) {
  const QueryOut sub = TranslateQuery(*e.query, &scope);
  if (sub.columns.size() != 1) Fail(e.pos, "A subquery compared with ANY, SOME or ALL must select exactly one column");
  const std::string alias = NextAlias('q');
  const std::string compare =
      Comparison(e.text, Translate(*e.args[0], scope), Computed(alias + ".\"c1\"", sub.columns[0].kind), e.pos).sql;
  const bool all = e.names[0] == "ALL";
  const std::string rows = "EXISTS (SELECT 1 FROM (" + sub.sql + ") AS " + alias + " WHERE ";
  return Condition("(CASE WHEN " + rows + (all ? "NOT " : "") + compare + ") THEN " + (all ? "0" : "1") + " WHEN " +
                   rows + compare + " IS NULL) THEN NULL ELSE " + (all ? "1" : "0") + " END)");
}

}  // namespace tablorn::engine::detail
