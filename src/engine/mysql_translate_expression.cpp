// The MySQL back end's expressions: names, literals, operators and conditions, chosen by the kinds of their operands.
#include <cmath>
#include <cstdio>

#include "engine/mysql_translator.h"
#include "format/date_time.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

std::string Paren(const std::string& sql) { return "(" + sql + ")"; }

std::string DateLiteral(double value) {
  const TDateTimeFields f = DecodeDateTime(value);
  char text[48];
  if (f.millisecond != 0) {
    std::snprintf(text, sizeof text, "TIMESTAMP'%04d-%02d-%02d %02d:%02d:%02d.%03d'", f.year, f.month, f.day, f.hour,
                  f.minute, f.second, f.millisecond);
  } else {
    std::snprintf(text, sizeof text, "TIMESTAMP'%04d-%02d-%02d %02d:%02d:%02d'", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
  }
  return text;
}

// Access's numbers with a point or an exponent are doubles; MySQL reads
// 1.5 as an exact decimal, 1.5e0 as a double.
MysqlValue NumberLiteral(const Expr& e) {
  const std::string& t = e.text;
  if (!t.empty() && t[0] == '&') {  // &H1F, &O17
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", e.number);
    return MysqlComputed(text, Kind::kLong);
  }
  const bool whole = t.find_first_of(".eE") == std::string::npos;
  if (whole) return MysqlComputed(t, std::fabs(e.number) <= 2147483647.0 ? Kind::kLong : Kind::kDouble);
  return MysqlComputed(t.find_first_of("eE") == std::string::npos ? t + "e0" : t, Kind::kDouble);
}

bool IsComparison(const std::string& op) {
  return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// Access's AND, OR, XOR, EQV, IMP and NOT are logical on Yes/No values and
// bitwise on other numbers.
bool IsLogical(const MysqlValue& v) { return v.condition || v.kind == Kind::kBoolean || v.kind == Kind::kNull; }

// A number as exact or double, as MySQL computes it, with Access's result kinds.
std::string Number(const MysqlValue& v, const char* op) {
  if (IsText(v.kind) || v.kind == Kind::kBinary) {
    throw MysqlRefusal{std::string("\"") + op + "\" of a text reads it as a number with the regional settings"};
  }
  // A date in arithmetic is its day number in Access.
  if (v.kind == Kind::kDate) return MysqlDateNumber(MysqlTranslator::AsValue(v));
  return MysqlTranslator::AsValue(v);
}

// Rounded half to even to a whole number, as Access rounds the operands of
// \ and Mod: MySQL's ROUND of a double rounds halves to even.
std::string EvenWhole(const MysqlValue& v, const char* op) {
  if (IsWhole(v.kind)) return Number(v, op);
  return "ROUND(" + Number(v, op) + " * 1e0)";
}

// Access orders every text after every number, MySQL reads the text as a
// number.
void RefuseTextWithNumber(const std::vector<const MysqlValue*>& values) {
  bool texts = false, numbers = false, dates = false;
  for (const MysqlValue* v : values) {
    texts = texts || IsText(v->kind);
    numbers = numbers || IsNumber(v->kind) || v->condition;
    dates = dates || v->kind == Kind::kDate;
  }
  if (texts && numbers) throw MysqlRefusal{"a text compared with a number: Access orders texts after numbers"};
  if (texts && dates) throw MysqlRefusal{"a text compared with a date is read as a date with the regional settings"};
}

// Dates compared with numbers compare as day numbers, as in Access.
bool DatesAmongNumbers(const std::vector<const MysqlValue*>& values) {
  bool dates = false, numbers = false;
  for (const MysqlValue* v : values) {
    dates = dates || v->kind == Kind::kDate;
    numbers = numbers || IsNumber(v->kind);
  }
  return dates && numbers;
}

std::string Compared(const MysqlValue& v, bool dayNumbers, bool collated) {
  if (dayNumbers && v.kind == Kind::kDate) return MysqlDateNumber(MysqlTranslator::AsValue(v));
  return collated ? MysqlTranslator::Collated(v) : MysqlTranslator::AsValue(v);
}

}  // namespace

std::string MysqlDateNumber(const std::string& date) {
  return "(DATEDIFF(" + date + ", DATE'1899-12-30') + IF(" + date +
         " < TIMESTAMP'1899-12-30 00:00:00', -1e0, 1e0) * (TIMESTAMPDIFF(MICROSECOND, CAST(DATE(" + date +
         ") AS DATETIME), " + date + ") / 86400000000e0))";
}

std::string MysqlNumberDate(const std::string& number) {
  const std::string ms = "ROUND(ABS(" + number + ") * 86400000)";
  return "TIMESTAMPADD(MICROSECOND, MOD(" + ms + ", 86400000) * 1000, TIMESTAMPADD(DAY, SIGN(" + number + ") * (" + ms +
         " DIV 86400000), TIMESTAMP'1899-12-30 00:00:00'))";
}

std::string MysqlName(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

std::string MysqlText(std::string_view text) {
  bool plain = true;
  for (char c : text) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) plain = false;
  }
  if (plain) {
    std::string out = "'";
    for (char c : text) {
      if (c == '\'') out += '\'';
      out += c;
    }
    return out + "'";
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "_utf8mb4 X'";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += kHex[u >> 4];
    out += kHex[u & 15];
  }
  return out + "'";
}

std::string CurrencyRounded(const std::string& exact) {
  const std::string scaled = "(" + exact + ") * 10000";
  const std::string whole = "TRUNCATE(" + scaled + ", 0)";
  return "CAST(IF(ABS(" + scaled + " - " + whole + ") = 0.5, " + whole + " + IF(MOD(" + whole + ", 2) = 0, 0, SIGN(" +
         scaled + ")), ROUND(" + scaled + ")) / 10000 AS DECIMAL(19,4))";
}

std::string MysqlTranslator::AsValue(const MysqlValue& v) { return v.condition ? "(-" + v.sql + ")" : v.sql; }

std::string MysqlTranslator::AsCondition(const MysqlValue& v) { return v.condition ? v.sql : "(" + v.sql + " <> 0)"; }

std::string MysqlTranslator::Collated(const MysqlValue& v) {
  if (!IsText(v.kind)) return AsValue(v);
  if (v.collated) return v.sql;
  return "(" + v.sql + " COLLATE " + std::string(kMysqlTextCollation) + ")";
}

std::string MysqlTranslator::AsText(const MysqlValue& v, const char* where) {
  if (IsText(v.kind) || v.kind == Kind::kNull) return v.sql;
  // Whole numbers read alike; Access writes doubles with 15 digits, dates and
  // Yes/No values by the regional settings, and MySQL otherwise.
  if (IsWhole(v.kind) && v.kind != Kind::kBoolean && !v.condition) return "CAST(" + v.sql + " AS CHAR)";
  throw MysqlRefusal{std::string(where) + " writes a number, date or Yes/No value as text by Access's own rules"};
}

MysqlValue MysqlTranslator::Column(const Expr& e, MysqlScope& scope) {
  const std::string& name = e.names.back();
  const std::string* qualifier = e.names.size() >= 2 ? &e.names[e.names.size() - 2] : nullptr;
  for (const MysqlScope* s = &scope; s != nullptr; s = s->outer) {
    for (const MysqlSource& source : s->sources) {
      if (qualifier != nullptr && !SameTextAscii(source.name, *qualifier)) continue;
      for (const MysqlColumn& c : source.columns) {
        if (!SameTextAscii(c.name, name)) continue;
        const std::string sql = source.sqlName + "." + MysqlName(c.name);
        MysqlValue v = MysqlComputed(sql, c.kind);
        v.collated = IsText(c.kind);
        return v;
      }
    }
  }
  throw MysqlRefusal{"the name " + name + " is no column of the query's tables"};
}

MysqlValue MysqlTranslator::Concat(const Expr& e, MysqlScope& scope) {
  // "&" joins texts, a Null counting as empty unless every operand is Null.
  std::vector<const Expr*> operands;
  const Expr* left = &e;
  while (left->type == ExprType::kBinary && left->text == "&") {
    operands.insert(operands.begin(), left->args[1].get());
    left = left->args[0].get();
  }
  operands.insert(operands.begin(), left);
  std::string any, joined;
  bool allNull = true;
  for (size_t k = 0; k < operands.size(); ++k) {
    const MysqlValue v = Expression(*operands[k], scope);
    if (v.kind == Kind::kNull) continue;
    allNull = false;
    const std::string text = AsText(v, "\"&\"");
    any += (any.empty() ? "" : ", ") + text;
    joined += (joined.empty() ? "COALESCE(" : ", COALESCE(") + text + ", '')";
  }
  if (allNull) return MysqlComputed("NULL", Kind::kNull);
  return MysqlComputed("IF(COALESCE(" + any + ") IS NULL, NULL, CONCAT(" + joined + "))", Kind::kMemo);
}

MysqlValue MysqlTranslator::Binary(const Expr& e, MysqlScope& scope) {
  const std::string& op = e.text;
  if (op == "&") return Concat(e, scope);
  MysqlValue a = Expression(*e.args[0], scope), b = Expression(*e.args[1], scope);
  if (IsComparison(op)) {
    if ((a.kind == Kind::kDate && b.literal) || (b.kind == Kind::kDate && a.literal)) {
      throw MysqlRefusal{"a text compared with a date is read as a date with the regional settings"};
    }
    RefuseTextWithNumber({&a, &b});
    // A date and a number compare as Access's day numbers; MySQL would read
    // the date as the number YYYYMMDDhhmmss.
    const auto operand = [&](const MysqlValue& v, const MysqlValue& other) {
      if (v.kind == Kind::kDate && IsNumber(other.kind)) return MysqlDateNumber(AsValue(v));
      return AsValue(v);
    };
    const bool texts = IsText(a.kind) && IsText(b.kind);
    const std::string left = texts && !b.collated ? Collated(a) : operand(a, b);
    return MysqlCondition(Paren(left + " " + op + " " + operand(b, a)));
  }
  if (op == "AND" || op == "OR" || op == "XOR" || op == "EQV" || op == "IMP") {
    if (!IsLogical(a) || !IsLogical(b)) {
      throw MysqlRefusal{op + " of numbers other than Yes/No values works on their bits in Access"};
    }
    const std::string x = AsCondition(a), y = AsCondition(b);
    if (op == "EQV") return MysqlCondition("(NOT (" + x + " XOR " + y + "))");
    if (op == "IMP") return MysqlCondition("((NOT " + x + ") OR " + y + ")");
    return MysqlCondition(Paren(x + " " + op + " " + y));
  }
  if (op == "+" && IsText(a.kind) && IsText(b.kind)) {
    // Texts joined; a Null makes the whole Null, as CONCAT does.
    return MysqlComputed("CONCAT(" + a.sql + ", " + b.sql + ")", Kind::kMemo);
  }
  if ((op == "+" || op == "-") && (a.kind == Kind::kDate || b.kind == Kind::kDate)) {
    // Access adds and subtracts the dates' numbers as doubles: before
    // 1899-12-30 the time of day counts backwards from the day, and a
    // difference carries the doubles' rounding.
    if (op == "-" && a.kind == Kind::kDate && b.kind == Kind::kDate) {
      return MysqlComputed(Paren(MysqlDateNumber(a.sql) + " - " + MysqlDateNumber(b.sql)), Kind::kDouble);
    }
    const MysqlValue& date = a.kind == Kind::kDate ? a : b;
    const MysqlValue& days = a.kind == Kind::kDate ? b : a;
    if (op == "-" && &date == &b) throw MysqlRefusal{"a number minus a date"};
    const std::string n = Number(days, op.c_str());
    return MysqlComputed(MysqlNumberDate(Paren(MysqlDateNumber(date.sql) + " " + op + " " + n + " * 1e0")),
                         Kind::kDate);
  }
  if (op == "+" || op == "-" || op == "*") {
    if (a.kind == Kind::kDate || b.kind == Kind::kDate) throw MysqlRefusal{"\"*\" of a date"};
    const Kind kind = ArithmeticKind(a.kind, b.kind);
    const std::string sql = Paren(Number(a, op.c_str()) + " " + op + " " + Number(b, op.c_str()));
    // A product of Currency values has eight decimals in MySQL, Access keeps four.
    if (op == "*" && kind == Kind::kCurrency && a.kind == Kind::kCurrency && b.kind == Kind::kCurrency) {
      return MysqlComputed(CurrencyRounded(sql), kind);
    }
    return MysqlComputed(sql, kind);
  }
  if (op == "/") {
    return MysqlComputed(Paren(Number(a, "/") + " * 1e0 / " + Number(b, "/")), Kind::kDouble);
  }
  if (op == "\\") {
    return MysqlComputed(Paren(EvenWhole(a, "\\") + " DIV " + EvenWhole(b, "\\")),
                         IsWhole(a.kind) && IsWhole(b.kind) ? ArithmeticKind(a.kind, b.kind) : Kind::kLong);
  }
  if (op == "MOD") {
    const std::string mod = "MOD(" + EvenWhole(a, "Mod") + ", " + EvenWhole(b, "Mod") + ")";
    if (IsWhole(a.kind) && IsWhole(b.kind)) return MysqlComputed(mod, ArithmeticKind(a.kind, b.kind));
    return MysqlComputed("CAST(" + mod + " AS SIGNED)", Kind::kLong);
  }
  if (op == "^") return MysqlComputed("POW(" + Number(a, "^") + ", " + Number(b, "^") + ")", Kind::kDouble);
  throw MysqlRefusal{"the operator " + op + " has no MySQL form"};
}

MysqlValue MysqlTranslator::Subquery(const Query& q, MysqlScope& scope) {
  MysqlQueryOut out = QueryText(q, &scope, nullptr);
  return MysqlComputed("(" + out.sql + ")", out.kinds.empty() ? Kind::kValue : out.kinds[0]);
}

MysqlValue MysqlTranslator::Expression(const Expr& e, MysqlScope& scope) {
  switch (e.type) {
    case ExprType::kNumber: return NumberLiteral(e);
    case ExprType::kString: {
      MysqlValue v = MysqlComputed(MysqlText(e.text), Kind::kText);
      v.literal = e.text;
      return v;
    }
    case ExprType::kDate: return MysqlComputed(DateLiteral(e.number), Kind::kDate);
    case ExprType::kBoolean: return MysqlComputed(e.number != 0 ? "-1" : "0", Kind::kBoolean);
    case ExprType::kNull: return MysqlComputed("NULL", Kind::kNull);
    case ExprType::kColumn: return Column(e, scope);
    case ExprType::kStar: throw MysqlRefusal{"\"*\" stands for a value only in Count(*)"};
    case ExprType::kUnary: {
      const MysqlValue v = Expression(*e.args[0], scope);
      if (e.text == "NOT") {
        if (!IsLogical(v)) throw MysqlRefusal{"NOT of a number other than a Yes/No value works on its bits in Access"};
        return MysqlCondition("(NOT " + AsCondition(v) + ")");
      }
      if (e.text == "+") return v;
      return MysqlComputed("(-" + Number(v, "-") + ")", v.kind == Kind::kBoolean ? Kind::kInteger : v.kind);
    }
    case ExprType::kBinary: return Binary(e, scope);
    case ExprType::kFunction: return Call(e, scope);
    case ExprType::kBetween: {
      const MysqlValue v = Expression(*e.args[0], scope), low = Expression(*e.args[1], scope),
                       high = Expression(*e.args[2], scope);
      if (v.kind == Kind::kDate && (low.literal || high.literal)) {
        throw MysqlRefusal{"a text compared with a date is read as a date with the regional settings"};
      }
      RefuseTextWithNumber({&v, &low, &high});
      const bool numbers = DatesAmongNumbers({&v, &low, &high});
      return MysqlCondition(Paren(Compared(v, numbers, true) + (e.negated ? " NOT BETWEEN " : " BETWEEN ") +
                                  Compared(low, numbers, false) + " AND " + Compared(high, numbers, false)));
    }
    case ExprType::kInList: {
      const MysqlValue v = Expression(*e.args[0], scope);
      std::vector<MysqlValue> items;
      std::vector<const MysqlValue*> all = {&v};
      for (size_t k = 1; k < e.args.size(); ++k) {
        items.push_back(Expression(*e.args[k], scope));
        if (v.kind == Kind::kDate && items.back().literal) {
          throw MysqlRefusal{"a text compared with a date is read as a date with the regional settings"};
        }
      }
      for (const MysqlValue& item : items) all.push_back(&item);
      RefuseTextWithNumber(all);
      const bool numbers = DatesAmongNumbers(all);
      std::string list;
      for (const MysqlValue& item : items) list += (list.empty() ? "" : ", ") + Compared(item, numbers, false);
      return MysqlCondition(Paren(Compared(v, numbers, true) + (e.negated ? " NOT IN (" : " IN (") + list + ")"));
    }
    case ExprType::kInQuery: {
      const MysqlValue v = Expression(*e.args[0], scope);
      const MysqlQueryOut sub = QueryText(*e.query, &scope, nullptr);
      return MysqlCondition(Paren(Collated(v) + (e.negated ? " NOT IN (" : " IN (") + sub.sql + ")"));
    }
    case ExprType::kLike: {
      if (e.args[1]->type != ExprType::kString) throw MysqlRefusal{"LIKE with a pattern that is not a text literal"};
      const MysqlValue v = Expression(*e.args[0], scope);
      MysqlValue text = MysqlComputed(AsText(v, "LIKE"), IsText(v.kind) ? v.kind : Kind::kText);
      text.collated = v.collated;
      return MysqlCondition(MysqlLike(Collated(text), e.args[1]->text, e.negated, savedQuery_));
    }
    case ExprType::kIsNull: {
      const MysqlValue v = Expression(*e.args[0], scope);
      return MysqlCondition(Paren(v.sql + (e.negated ? " IS NOT NULL" : " IS NULL")));
    }
    case ExprType::kExists: return MysqlCondition("(EXISTS (" + QueryText(*e.query, &scope, nullptr).sql + "))");
    case ExprType::kQuantified: {
      const MysqlValue v = Expression(*e.args[0], scope);
      const MysqlQueryOut sub = QueryText(*e.query, &scope, nullptr);
      return MysqlCondition(Paren(Collated(v) + " " + e.text + " " + e.names[0] + " (" + sub.sql + ")"));
    }
    case ExprType::kSubquery: return Subquery(*e.query, scope);
    case ExprType::kParameter:
      if (!e.names.empty() && (SameTextAscii(e.names[0], "Forms") || SameTextAscii(e.names[0], "Reports"))) {
        throw MysqlRefusal{"it reads " + e.text + " of a form or report of the Access application"};
      }
      throw MysqlRefusal{"a parameter query: it asks for " + e.text};
  }
  throw MysqlRefusal{"an expression this translation does not know"};
}

}  // namespace tablorn::engine::detail
