// The MySQL back end's parts: its refusal, its values and scopes, and the translator of queries and expressions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/kinds.h"
#include "engine/syntax.h"
#include "engine/translate.h"

namespace tablorn::engine::detail {

// The collation texts are compared under in a translated statement: case
// is ignored as Access ignores it; both MySQL 8 and MariaDB know it.
inline constexpr std::string_view kMysqlTextCollation = "utf8mb4_unicode_520_ci";

// Thrown where the statement uses something MySQL has no equivalent for.
struct MysqlRefusal {
  MysqlRefusal(std::string why, std::string engine = {}) : reason(std::move(why)), engineError(std::move(engine)) {}
  std::string reason;
  std::string engineError;  // the engine's own message where it cannot run the statement either
};

// A translated expression and what it computes.
struct MysqlValue {
  std::string sql;
  Kind kind = Kind::kValue;
  bool condition = false;              // MySQL's truth (1/0) rather than Access's -1/0
  bool collated = false;               // a text that carries kMysqlTextCollation
  std::optional<std::string> literal;  // a text literal's value
};

// A column of a FROM item: its texts under kMysqlTextCollation, its
// Yes/No values Access's -1 and 0.
struct MysqlColumn {
  std::string name;
  Kind kind = Kind::kValue;
};

struct MysqlSource {
  std::string name;     // alias, or the table's name: how columns are qualified
  std::string sqlName;  // that name in MySQL, quoted
  std::vector<MysqlColumn> columns;
};

struct MysqlScope {
  std::vector<MysqlSource> sources;
  const MysqlScope* outer = nullptr;
};

struct MysqlQueryOut {
  std::string sql;
  std::vector<Kind> kinds;  // of the result columns
};

// Translates one parsed statement with the schema of the open file. The
// names of result columns come from the engine's own translation, so that
// they are the names the engine gives.
class MysqlTranslator {
 public:
  // `savedQuery`: accessSql is a saved query's (see JetWildcards).
  MysqlTranslator(std::string_view accessSql, const SchemaProvider& schema, const RegionalSettings& regional,
                  std::vector<std::string> expanding = {}, bool savedQuery = false)
      : sql_(accessSql),
        schema_(schema),
        regional_(regional),
        expanding_(std::move(expanding)),
        savedQuery_(savedQuery || !expanding_.empty()) {}

  // `names`: aliases of the result columns (null: none needed, as in a
  // condition's subquery).
  MysqlQueryOut QueryText(const Query& q, const MysqlScope* outer, const std::vector<std::string>* names);

  // The result column names the engine gives the query.
  std::vector<std::string> EngineNames(const Query& q) const;

  // Saved queries the statement reads, as the file names them.
  const std::vector<std::string>& Uses() const { return uses_; }

  // expressions (mysql_translate_expression.cpp)
  MysqlValue Expression(const Expr& e, MysqlScope& scope);
  // Access's value: a condition as -1/0.
  static std::string AsValue(const MysqlValue& v);
  // As a condition of WHERE, ON, IIf ...
  static std::string AsCondition(const MysqlValue& v);
  // A text under kMysqlTextCollation (other kinds unchanged).
  static std::string Collated(const MysqlValue& v);
  // As a text, where MySQL writes it as Access does; refused otherwise.
  static std::string AsText(const MysqlValue& v, const char* where);

 private:
  // queries (mysql_translate_query.cpp)
  std::string SelectText(const Select& s, const std::vector<OrderItem>* orderBy, const MysqlScope* outer,
                         const std::vector<std::string>* names, std::vector<Kind>& kinds);
  std::string From(const TableRef& ref, MysqlScope& scope);
  std::string SavedQuerySource(const SavedQuery& saved, const TableRef& ref, MysqlScope& scope);

  // expressions
  MysqlValue Column(const Expr& e, MysqlScope& scope);
  MysqlValue Binary(const Expr& e, MysqlScope& scope);
  MysqlValue Concat(const Expr& e, MysqlScope& scope);
  MysqlValue Subquery(const Query& q, MysqlScope& scope);

  // calls (mysql_translate_call.cpp, mysql_date_call.cpp)
  MysqlValue Call(const Expr& e, MysqlScope& scope);
  MysqlValue Aggregate(const std::string& name, const Expr& e, MysqlScope& scope);
  MysqlValue Choice(const std::string& name, const Expr& e, MysqlScope& scope);
  MysqlValue DateCall(const std::string& name, const std::vector<MysqlValue>& args);
  MysqlValue Format(const std::vector<MysqlValue>& args);

  std::string_view sql_;
  const SchemaProvider& schema_;
  const RegionalSettings& regional_;
  std::vector<std::string> expanding_;  // saved queries being read, outermost first
  bool savedQuery_;                     // LIKE reads % and _ as themselves
  std::vector<std::string> uses_;
};

// Access's number of a date: the days since 1899-12-30 as a double, the
// time of day added as a fraction (subtracted before that day: -1.5 is noon
// of 1899-12-29), as the engine and Access compute with it.
std::string MysqlDateNumber(const std::string& date);
// The date of such a number, to the millisecond as Access rounds it.
std::string MysqlNumberDate(const std::string& number);

// `name` between backquotes, inner backquotes doubled.
std::string MysqlName(std::string_view name);

// A text as a MySQL string literal that reads the same under every SQL
// mode: a text with a backslash or a control character as a hexadecimal
// literal of the utf8mb4 character set.
std::string MysqlText(std::string_view text);

// value [NOT] LIKE pattern with the pattern an Access text: * ? and
// single-character brackets by LIKE, # and sets by REGEXP; % and _ as * and
// ? too unless `jetWildcards` (a saved query's pattern).
std::string MysqlLike(const std::string& value, std::string_view pattern, bool negated, bool jetWildcards);

// A value of that kind computed by MySQL.
inline MysqlValue MysqlComputed(std::string sql, Kind kind) {
  MysqlValue v;
  v.sql = std::move(sql);
  v.kind = kind;
  return v;
}
// An exact number rounded half to even to Currency's four decimals, as
// Access rounds Currency (MySQL's ROUND and CAST round halves away from
// zero), as DECIMAL(19,4).
std::string CurrencyRounded(const std::string& exact);

inline MysqlValue MysqlCondition(std::string sql) {
  MysqlValue v = MysqlComputed(std::move(sql), Kind::kBoolean);
  v.condition = true;
  return v;
}

}  // namespace tablorn::engine::detail
