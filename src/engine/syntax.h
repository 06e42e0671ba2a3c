// The syntax tree of an Access SELECT statement: expressions, tables and queries.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tablorn::engine::detail {

struct Query;

enum class ExprType {
  kNumber,   // text: the literal
  kString,   // text: the value
  kDate,     // number: the day number
  kBoolean,  // number: -1 or 0
  kNull,
  kColumn,      // names: [qualifier,] column
  kStar,        // the argument of Count(*)
  kUnary,       // text: "-", "+", "NOT"; args[0]
  kBinary,      // text: operator in upper case; args[0], args[1]
  kFunction,    // text: name as written; args
  kBetween,     // args: value, low, high; negated
  kInList,      // args: value, items...; negated
  kInQuery,     // args[0] value, query; negated
  kLike,        // args: value, pattern; negated
  kIsNull,      // args[0]; negated
  kExists,      // query
  kQuantified,  // text: comparison operator; names[0]: "ANY" or "ALL"; args[0] value, query
  kSubquery,    // query (a scalar subquery)
  kParameter,   // text: the name as written in brackets ("[Forms]![F]![X]"); names: its parts
};

struct Expr {
  ExprType type = ExprType::kNull;
  size_t pos = 0;
  std::string text;
  double number = 0;
  bool negated = false;
  std::vector<std::string> names;
  std::vector<std::unique_ptr<Expr>> args;
  std::shared_ptr<Query> query;
  size_t height = 1;  // the nodes on the longest path down through args, this one included
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
  ExprPtr expr;               // null for "*" and "qualifier.*"
  std::string starQualifier;  // "qualifier.*"
  std::string alias;
  size_t pos = 0;
};

enum class JoinType { kCross, kInner, kLeft, kRight };

struct TableRef {
  enum class Kind { kTable, kSubquery, kJoin } kind = Kind::kTable;
  std::string name;  // kTable
  std::string alias;
  size_t pos = 0;
  std::shared_ptr<Query> query;  // kSubquery
  JoinType join = JoinType::kCross;
  std::unique_ptr<TableRef> left, right;  // kJoin
  ExprPtr on;
};

struct Top {
  double count = 0;
  bool percent = false;
  size_t pos = 0;
};

struct OrderItem {
  ExprPtr expr;
  bool descending = false;
};

struct Select {
  bool distinct = false;
  bool distinctRow = false;
  bool hasTop = false;
  Top top;
  std::vector<SelectItem> items;
  std::vector<std::unique_ptr<TableRef>> from;  // comma-separated: cross joined
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
};

// One declaration of PARAMETERS: the name as written (without its
// brackets) and the type word.
struct ParameterDecl {
  std::string name;
  std::string type;
  size_t pos = 0;
};

// TRANSFORM value ... PIVOT pivot [IN (values)]: a crosstab's parts.
struct Crosstab {
  ExprPtr value;  // an aggregate expression
  ExprPtr pivot;
  std::vector<ExprPtr> in;  // the column values given, in their order; empty: the values found, sorted
  size_t pos = 0;
};

// A SELECT, or several joined by UNION [ALL], with the ORDER BY of the whole.
struct Query {
  std::vector<ParameterDecl> parameters;  // the statement's PARAMETERS clause
  std::shared_ptr<Crosstab> crosstab;     // TRANSFORM: one SELECT with GROUP BY
  std::vector<Select> selects;
  std::vector<bool> unionAll;  // between selects[i] and selects[i + 1]
  std::vector<OrderItem> orderBy;
  size_t pos = 0;
};

}  // namespace tablorn::engine::detail
