// The MySQL back end's expressions: names, literals, operators, conditions and function calls.
#include <cstdio>

#include "engine/mysql_functions.h"
#include "engine/mysql_translator.h"
#include "format/date_time.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

std::string Paren(const std::string& sql) { return "(" + sql + ")"; }

std::string DateLiteral(double value) {
  const TDateTimeFields f = DecodeDateTime(value);
  char text[32];
  std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d'", f.year, f.month, f.day, f.hour, f.minute,
                f.second);
  return text;
}

// "&" joins texts, a Null counting as empty unless every operand is Null.
std::string Concat(const Expr& e) {
  std::vector<std::string> operands;
  const Expr* left = &e;
  while (left->type == ExprType::kBinary && left->text == "&") {
    operands.insert(operands.begin(), MysqlExpression(*left->args[1]));
    left = left->args[0].get();
  }
  operands.insert(operands.begin(), MysqlExpression(*left));
  std::string any, joined;
  for (size_t k = 0; k < operands.size(); ++k) {
    any += (k == 0 ? "" : ", ") + operands[k];
    joined += (k == 0 ? "COALESCE(" : ", COALESCE(") + operands[k] + ", '')";
  }
  return "IF(COALESCE(" + any + ") IS NULL, NULL, CONCAT(" + joined + "))";
}

std::string Binary(const Expr& e) {
  const std::string& op = e.text;
  if (op == "&") return Concat(e);
  const std::string a = MysqlExpression(*e.args[0]), b = MysqlExpression(*e.args[1]);
  if (op == "\\") return Paren(a + " DIV " + b);
  if (op == "^") return "POW(" + a + ", " + b + ")";
  if (op == "EQV") return Paren("NOT (" + a + " XOR " + b + ")");
  if (op == "IMP") return Paren("(NOT " + a + ") OR " + b);
  return Paren(a + " " + op + " " + b);
}

// Switch(condition, value, ...): the value of the first true condition,
// Null when none is.
std::string Switch(const Expr& e) {
  if (e.args.empty() || e.args.size() % 2 != 0) {
    throw MysqlRefusal{"Switch needs pairs of a condition and a value"};
  }
  std::string sql = "CASE";
  for (size_t k = 0; k < e.args.size(); k += 2) {
    sql += " WHEN " + MysqlExpression(*e.args[k]) + " THEN " + MysqlExpression(*e.args[k + 1]);
  }
  return sql + " END";
}

std::string Call(const Expr& e) {
  if (SameTextAscii(e.text, "Switch")) return Switch(e);
  if (e.args.size() == 1 && e.args[0]->type == ExprType::kStar) {
    if (!SameTextAscii(e.text, "Count")) throw MysqlRefusal{"\"*\" stands for a value only in Count(*)"};
    return "COUNT(*)";
  }
  const MysqlFunctionRow* row = FindMysqlFunction(e.text, static_cast<int>(e.args.size()));
  if (row == nullptr) {
    if (IsMysqlFunctionName(e.text)) {
      throw MysqlRefusal{"the function " + e.text + " is called with " + std::to_string(e.args.size()) +
                         " arguments, a number this translation does not know"};
    }
    throw MysqlRefusal{"the function " + e.text + " has no MySQL form"};
  }
  if (row->form.empty())
    throw MysqlRefusal{"the function " + e.text + " has no MySQL form: " + std::string(row->reason)};
  std::vector<std::string> args;
  for (const ExprPtr& a : e.args) args.push_back(MysqlExpression(*a));
  std::string sql;
  for (size_t at = 0; at < row->form.size(); ++at) {
    const char c = row->form[at];
    if (c == '{' && at + 2 < row->form.size() && row->form[at + 2] == '}') {
      sql += args[static_cast<size_t>(row->form[at + 1] - '1')];
      at += 2;
    } else {
      sql += c;
    }
  }
  return sql;
}

std::string List(const std::vector<ExprPtr>& args, size_t from) {
  std::string sql;
  for (size_t k = from; k < args.size(); ++k) sql += (k == from ? "" : ", ") + MysqlExpression(*args[k]);
  return sql;
}

}  // namespace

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

std::string MysqlExpression(const Expr& e) {
  switch (e.type) {
    case ExprType::kNumber: return e.text;
    case ExprType::kString: return MysqlText(e.text);
    case ExprType::kDate: return DateLiteral(e.number);
    case ExprType::kBoolean: return e.number != 0 ? "TRUE" : "FALSE";
    case ExprType::kNull: return "NULL";
    case ExprType::kColumn: {
      std::string sql;
      for (const std::string& n : e.names) sql += (sql.empty() ? "" : ".") + MysqlName(n);
      return sql;
    }
    case ExprType::kStar: throw MysqlRefusal{"\"*\" stands for a value only in Count(*)"};
    case ExprType::kUnary:
      if (e.text == "NOT") return Paren("NOT " + MysqlExpression(*e.args[0]));
      return Paren(e.text + MysqlExpression(*e.args[0]));
    case ExprType::kBinary: return Binary(e);
    case ExprType::kFunction: return Call(e);
    case ExprType::kBetween:
      return Paren(MysqlExpression(*e.args[0]) + (e.negated ? " NOT BETWEEN " : " BETWEEN ") +
                   MysqlExpression(*e.args[1]) + " AND " + MysqlExpression(*e.args[2]));
    case ExprType::kInList:
      return Paren(MysqlExpression(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (") + List(e.args, 1) + ")");
    case ExprType::kInQuery:
      return Paren(MysqlExpression(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (") + MysqlQuery(*e.query, true) +
                   ")");
    case ExprType::kLike:
      if (e.args[1]->type != ExprType::kString) {
        throw MysqlRefusal{"LIKE with a pattern that is not a text literal"};
      }
      return MysqlLike(MysqlExpression(*e.args[0]), e.args[1]->text, e.negated);
    case ExprType::kIsNull: return Paren(MysqlExpression(*e.args[0]) + (e.negated ? " IS NOT NULL" : " IS NULL"));
    case ExprType::kExists: return Paren("EXISTS (" + MysqlQuery(*e.query, true) + ")");
    case ExprType::kQuantified:
      return Paren(MysqlExpression(*e.args[0]) + " " + e.text + " " + e.names[0] + " (" + MysqlQuery(*e.query, true) +
                   ")");
    case ExprType::kSubquery: return Paren(MysqlQuery(*e.query, true));
    case ExprType::kParameter: throw MysqlRefusal{"a parameter query: it asks for " + e.text};
  }
  throw MysqlRefusal{"an expression this translation does not know"};
}

}  // namespace tablorn::engine::detail
