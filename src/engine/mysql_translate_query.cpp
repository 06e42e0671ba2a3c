// The MySQL back end's queries: SELECT lists, FROM with joins, clauses, TOP and UNION.
#include "engine/mysql_translate.h"
#include "engine/mysql_translator.h"
#include "engine/parser.h"

namespace tablorn::engine::detail {
namespace {

std::string Table(const TableRef& t, int& derived) {
  switch (t.kind) {
    case TableRef::Kind::kTable: return MysqlName(t.name) + (t.alias.empty() ? "" : " AS " + MysqlName(t.alias));
    case TableRef::Kind::kSubquery:
      // MySQL names every derived table.
      return "(" + MysqlQuery(*t.query, false) + ") AS " +
             MysqlName(t.alias.empty() ? "Query" + std::to_string(++derived) : t.alias);
    case TableRef::Kind::kJoin: break;
  }
  const char* join = t.join == JoinType::kInner   ? " INNER JOIN "
                     : t.join == JoinType::kLeft  ? " LEFT JOIN "
                     : t.join == JoinType::kRight ? " RIGHT JOIN "
                                                  : " CROSS JOIN ";
  std::string sql = "(" + Table(*t.left, derived) + join + Table(*t.right, derived);
  if (t.on) sql += " ON " + MysqlExpression(*t.on);
  return sql + ")";
}

bool OneTable(const Select& s) { return s.from.size() == 1 && s.from[0]->kind == TableRef::Kind::kTable; }

// Access names an unnamed expression Expr1000, Expr1001, ...; a column
// keeps its name.
std::string SelectList(const Select& s) {
  std::string sql;
  int exprNumber = 1000;
  for (const SelectItem& item : s.items) {
    if (!sql.empty()) sql += ", ";
    if (!item.expr) {
      sql += item.starQualifier.empty() ? "*" : MysqlName(item.starQualifier) + ".*";
      continue;
    }
    sql += MysqlExpression(*item.expr);
    if (!item.alias.empty()) {
      sql += " AS " + MysqlName(item.alias);
    } else if (item.expr->type != ExprType::kColumn) {
      sql += " AS " + MysqlName("Expr" + std::to_string(exprNumber++));
    }
  }
  return sql;
}

std::string SelectText(const Select& s, int& derived) {
  if (s.distinctRow && !OneTable(s)) {
    throw MysqlRefusal{"DISTINCTROW over more than one table keeps whole records apart, which MySQL cannot say"};
  }
  std::string sql = std::string("SELECT ") + (s.distinct ? "DISTINCT " : "") + SelectList(s);
  for (size_t k = 0; k < s.from.size(); ++k) sql += (k == 0 ? " FROM " : ", ") + Table(*s.from[k], derived);
  if (s.where) sql += " WHERE " + MysqlExpression(*s.where);
  for (size_t k = 0; k < s.groupBy.size(); ++k) {
    sql += (k == 0 ? " GROUP BY " : ", ") + MysqlExpression(*s.groupBy[k]);
  }
  if (s.having) sql += " HAVING " + MysqlExpression(*s.having);
  return sql;
}

// TOP n as LIMIT: only where no ORDER BY could leave rows tied with the
// last one, which Access keeps.
std::string Limit(const Select& s, bool ordered, bool inExpression) {
  if (!s.hasTop) return "";
  if (s.top.percent) throw MysqlRefusal{"TOP n PERCENT counts the rows first, which a MySQL LIMIT cannot"};
  if (ordered) throw MysqlRefusal{"TOP n with ORDER BY keeps the rows tied with the last one, which LIMIT drops"};
  if (inExpression) throw MysqlRefusal{"TOP in a subquery of a condition: MySQL has no LIMIT there"};
  const double n = s.top.count;
  if (n < 1 || n != static_cast<double>(static_cast<long long>(n))) {
    throw MysqlRefusal{"TOP needs a whole number of rows"};
  }
  return " LIMIT " + std::to_string(static_cast<long long>(n));
}

}  // namespace

std::string MysqlQuery(const Query& q, bool inExpression) {
  if (q.crosstab) throw MysqlRefusal{"a crosstab query (TRANSFORM ... PIVOT): MySQL has no crosstab"};
  if (!q.parameters.empty()) {
    throw MysqlRefusal{"a parameter query: it asks for [" + q.parameters.front().name + "]"};
  }
  int derived = 0;
  std::string sql;
  const bool ordered = !q.orderBy.empty();
  for (size_t k = 0; k < q.selects.size(); ++k) {
    if (k > 0) sql += q.unionAll[k - 1] ? " UNION ALL " : " UNION ";
    if (q.selects[k].hasTop && q.selects.size() > 1) {
      throw MysqlRefusal{"TOP in a part of a UNION"};
    }
    sql += SelectText(q.selects[k], derived);
  }
  for (size_t k = 0; k < q.orderBy.size(); ++k) {
    sql +=
        (k == 0 ? " ORDER BY " : ", ") + MysqlExpression(*q.orderBy[k].expr) + (q.orderBy[k].descending ? " DESC" : "");
  }
  if (q.selects.size() == 1) sql += Limit(q.selects[0], ordered, inExpression);
  return sql;
}

}  // namespace tablorn::engine::detail

namespace tablorn::engine {

MysqlStatement TranslateToMysql(std::string_view accessSql, const TFormatSettings& settings) {
  const std::shared_ptr<detail::Query> query = detail::ParseStatement(accessSql, settings);
  try {
    return {detail::MysqlQuery(*query, false), ""};
  } catch (const detail::MysqlRefusal& refusal) {
    return {"", refusal.reason};
  }
}

}  // namespace tablorn::engine
