// The translator of Access queries to SQLite, and the translated values and columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/function_table.h"
#include "engine/kinds.h"
#include "engine/syntax.h"
#include "engine/translate.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {

// A translated expression.
struct Value {
  std::string sql;
  Kind kind = Kind::kValue;
  bool condition = false;              // SQLite truth (1/0) rather than Access's -1/0
  std::optional<FieldDesc> field;      // a column passed through unchanged
  std::optional<std::string> literal;  // a string literal's value
  std::string columnName;              // a plain column: its name and qualifier
  std::string qualifier;
  // sql is "(a op b op c)", operators of one level joined left to right
  // (" + ", " AND " ...; Chain() below): a further one joins inside the
  // parentheses, which SQLite reads alike without nesting them.
  std::string_view chain;
};

// A column of a FROM item.
struct SourceColumn {
  std::string name;
  std::string sql;  // its name in SQLite, quoted
  Kind kind = Kind::kValue;
  std::optional<FieldDesc> field;
};

struct Source {
  std::string name;  // alias, or the table's name
  std::string sqlAlias;
  std::vector<SourceColumn> columns;
  // The columns by NameKey, made when a name is first looked up among many.
  mutable std::unordered_map<std::u32string, size_t> byKey;
};

// The same key for names that differ at most in letter case, as SameText
// compares them.
std::u32string NameKey(std::string_view name);

// The output column of a SELECT.
struct OutColumn {
  std::string name;
  Kind kind = Kind::kValue;
  std::optional<FieldDesc> field;
  std::string columnName;  // a plain column: for Access's "Table.Column" names
  std::string qualifier;
};

struct QueryOut {
  std::string sql;
  std::vector<OutColumn> columns;
};

struct Scope;

// A limit of the statement as a whole (nesting, size): saved queries pass it
// on unchanged rather than each adding its name.
struct LimitError : Error {
  using Error::Error;
};

class Translator {
 public:
  Translator(std::string_view sql, const SchemaProvider& schema, const RegionalSettings& regional,
             const std::vector<ParameterValue>& parameters)
      : sql_(sql), schema_(schema), regional_(regional), given_(parameters) {}

  // The statement's PARAMETERS; throws for a type Access does not know.
  void Declare(const std::vector<ParameterDecl>& declared);

  QueryOut TranslateQuery(const Query& query, const Scope* outer, bool unionMember = false);

  // "WITH ... " defining the saved queries translated so far, or empty: SQL
  // that names them starts with it.
  std::string WithClause() const;

 private:
  friend struct SelectBuilder;

  // queries (translate_query.cpp)
  QueryOut TranslateSelect(const Select& select, const std::vector<OrderItem>* orderBy, const Scope* outer,
                           bool unionMember, const Crosstab* crosstab = nullptr);
  std::string TranslateFrom(const TableRef& ref, Scope& scope);
  std::string AddTable(const TableRef& ref, Scope& scope);
  std::string AddDerived(const TableRef& ref, Scope& scope);
  std::string AddSavedQuery(const SavedQuery& saved, const TableRef& ref, Scope& scope);
  // `from` is the item's SQL before its alias: a subquery, or a saved query's name.
  std::string AddQueryOut(const QueryOut& out, const std::string& from, const std::string& name, Scope& scope);
  std::string NextAlias(char prefix);
  struct CommonTable;
  // The tables SQLite reads for `table` named by `use` in `sql`; marks it
  // materialized where inlining it would read too many.
  static size_t ReadsOf(const std::string& sql, const std::string& use, CommonTable& table);

  // expressions (translate_expression.cpp)
  Value Translate(const Expr& e, Scope& scope);
  Value Column(const Expr& e, Scope& scope);
  Value Binary(const Expr& e, Scope& scope);
  Value Comparison(const std::string& op, Value left, Value right, size_t pos);
  Value Logical(const Expr& e, Scope& scope);
  Value Unary(const Expr& e, Scope& scope);
  Value Concat(const Expr& e, Scope& scope);
  Value Like(const Expr& e, Scope& scope);
  Value Between(const Expr& e, Scope& scope);
  Value InList(const Expr& e, Scope& scope);
  Value Subquery(const Expr& e, Scope& scope);
  Value Quantified(const Expr& e, Scope& scope);
  // A parameter's given value; `name` as written.
  Value Parameter(const std::string& name, size_t pos);
  const ParameterDecl* Declared(std::string_view name) const;
  bool Given(std::string_view name) const;
  // A value as SQLite computes with it: Access's -1/0 for conditions,
  // Currency as a double.
  std::string AsValue(const Value& v) const;
  // A number as Currency's ten-thousandths (exact for Currency and whole numbers).
  std::string AsCurrency(const Value& v) const;
  // A value as a result column holds it: Currency in ten-thousandths.
  std::string AsResult(const Value& v) const;
  // A value as a sort or group key: texts and Decimals under their collations.
  std::string KeyOf(const Value& v) const;
  // A number as a Decimal's text (exact for whole numbers, Currency and Decimal).
  std::string AsDecimal(const Value& v) const;
  std::string AsText(const Value& v) const;
  void MatchDate(Value& a, Value& b, size_t pos);

  // calls (translate_call.cpp)
  Value Call(const Expr& e, Scope& scope);
  Value Aggregate(const FunctionSpec& f, const Expr& e, Scope& scope);
  Value Choice(const FunctionSpec& f, const Expr& e, Scope& scope);
  Value Scalar(const FunctionSpec& f, const Expr& e, Scope& scope);

  [[noreturn]] void Fail(size_t pos, const std::string& what) const;
  // One level deeper into the statement's tree (expressions, queries, saved
  // queries); the returned guard steps back up.
  struct Descent {
    size_t& depth;
    ~Descent() { --depth; }
  };
  [[nodiscard]] Descent Descend(size_t pos);

  std::string_view sql_;
  const SchemaProvider& schema_;
  const RegionalSettings& regional_;  // in UTF-8, as the statement
  const std::vector<ParameterValue>& given_;
  std::vector<ParameterDecl> declared_;
  int aliasCounter_ = 0;
  // Saved queries being expanded, outermost first: a query that names
  // itself, directly or through others, is refused.
  std::vector<std::string> expanding_;
  // Each saved query the statement uses, once, as a common table expression
  // named "q1", "q2", ... in the order they were translated (a query after
  // those it names): SQLite's parser nests no deeper for a longer chain.
  // Saved queries translated inside share the statement's list.
  struct CommonTable {
    std::u32string key;  // the saved query's NameKey
    std::string name;    // quoted
    std::string sql;
    // The tables SQLite reads where it inlines the query: 1 and those of
    // the queries it names, once per time its SQL writes them.
    size_t reads = 1;
    bool materialized = false;
  };
  std::vector<CommonTable> ownTables_;
  std::vector<CommonTable>* tables_ = &ownTables_;
  // The saved queries this translator's SQL names: the index in *tables_
  // and the text naming it ("q1" AS "s2").
  std::vector<std::pair<size_t, std::string>> uses_;
  size_t depth_ = 0;                         // Descend() levels open, saved queries' included
  size_t expanded_ = sql_.size();            // bytes of Access SQL expanded: the statement's and its saved queries'
  std::string where_ = "the SQL statement";  // what positions in messages count in
};

// Translate() of a statement parsed already (`query` parsed from
// `accessSql`, which positions in messages count in).
Translation TranslateStatement(const Query& query, std::string_view accessSql, const SchemaProvider& schema,
                               const RegionalSettings& regional, const std::vector<ParameterValue>& parameters = {});

// Quotes a name for SQLite: "name" with inner quotes doubled.
std::string QuoteName(std::string_view name);
// A string literal for SQLite.
std::string QuoteText(std::string_view text);
// A column of a FROM item as a value.
Value ColumnValue(const Source& s, const SourceColumn& c);
// A condition: SQLite's truth (1/0), of kind Yes/No.
Value Condition(std::string sql);
// A computed value of the given kind.
Value Computed(std::string sql, Kind kind);
// "(left op right)" (or "open left op right)") of kind `kind`, joined into
// left's parentheses where left is a chain of the same level already
// (Value::chain).
Value Chain(const Value& left, std::string_view level, std::string_view op, const std::string& right, Kind kind,
            bool condition = false, std::string_view open = "(");
// The message for ORDER BY n past the query's columns.
std::string OrderPositionProblem(size_t position, size_t columns);
// A double as an exact SQLite literal.
std::string NumberLiteral(double value);

}  // namespace tablorn::engine::detail
