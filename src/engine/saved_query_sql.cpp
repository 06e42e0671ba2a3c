// Rebuilding a saved query's SQL text from its rows in MSysQueries.
#include "engine/saved_query_sql.h"

#include <iterator>
#include <memory>

#include "access/saved_queries.h"
#include "engine/parameters.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

// Row kinds (attribute) and the bits of the flag row.
enum Attribute {
  kType = 1,
  kParameter = 2,
  kFlags = 3,
  kRemoteDb = 4,
  kTable = 5,
  kColumn = 6,
  kJoin = 7,
  kWhere = 8,
  kGroupBy = 9,
  kHaving = 10,
  kOrderBy = 11
};
constexpr int kSelectStar = 0x01, kDistinct = 0x02, kDistinctRow = 0x08, kTop = 0x10, kPercent = 0x20;
constexpr int kUnionDistinct = 0x02;
// A crosstab's column and GROUP BY rows: the pivot, and the row headings;
// the TRANSFORM value has neither bit.
constexpr int kCrosstabPivot = 0x01, kCrosstabHeading = 0x02;
// The type row's flag: 1 select, 9 union; the others change data or are
// not plain statements.
// Union queries keep each part's SQL in a table row with one of these names.
constexpr const char* kUnionPart1 = "X7YZ_____1";
constexpr const char* kUnionPart2 = "X7YZ_____2";

std::vector<const QueryRow*> RowsOf(const std::vector<QueryRow>& rows, int attribute) {
  std::vector<const QueryRow*> out;
  for (const QueryRow& r : rows) {
    if (r.attribute == attribute) out.push_back(&r);
  }
  return out;
}

std::string Text(const std::optional<std::string>& s) { return s.value_or(""); }

std::string Bracketed(const std::string& name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name;
  return "[" + name + "]";
}

// The FROM clause: tables, combined by the join rows into nested joins.
struct Source {
  std::vector<std::string> names;  // the tables (aliases) it contains
  std::string sql;
  int joinType = 0;  // 0 for a single table
};

bool Contains(const Source& s, const std::string& name) {
  for (const std::string& n : s.names) {
    if (SameTextAscii(n, name)) return true;
  }
  return false;
}

std::string JoinSql(const Source& left, const Source& right, int type, const std::string& on) {
  static constexpr const char* kJoinWords[] = {"", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
  if (type < 1 || type > 3) throw Error("it has a join of unknown type " + std::to_string(type));
  const auto nested = [](const Source& s) { return s.joinType != 0 ? "(" + s.sql + ")" : s.sql; };
  return nested(left) + kJoinWords[type] + nested(right) + " ON " + on;
}

std::vector<Source> TableSources(const std::vector<QueryRow>& rows) {
  std::vector<Source> sources;
  for (const QueryRow* t : RowsOf(rows, kTable)) {
    std::string sql;
    if (t->name1) {
      if (!Trim(Text(t->expression)).empty())
        throw Error("it reads a table of another database (" + *t->expression + ")");
      sql = Bracketed(*t->name1);
    } else {
      sql = Text(t->expression);  // a subquery in FROM
    }
    if (t->name2) sql += " AS " + Bracketed(*t->name2);
    sources.push_back(Source{{t->name2 ? *t->name2 : Text(t->name1)}, sql, 0});
  }
  return sources;
}

std::string FromClause(const std::vector<QueryRow>& rows) {
  std::vector<Source> sources = TableSources(rows);
  const std::vector<const QueryRow*> joins = RowsOf(rows, kJoin);
  // Each join nests the text of those before it: many would take time and
  // memory by their square, and SQLite joins 64 tables at most.
  if (joins.size() > 64) throw Error("it has " + std::to_string(joins.size()) + " joins, more than 64");
  for (const QueryRow* j : joins) {
    const std::string from = Text(j->name1), to = Text(j->name2), on = Text(j->expression);
    size_t left = sources.size(), right = sources.size();
    for (size_t k = 0; k < sources.size(); ++k) {
      if (left == sources.size() && Contains(sources[k], from)) left = k;
      if (right == sources.size() && Contains(sources[k], to)) right = k;
    }
    if (left == sources.size() || right == sources.size()) {
      throw Error("a join names '" + (left == sources.size() ? from : to) + "', which is not among its tables");
    }
    if (left == right) {
      // Another condition between tables already joined: ANDed to that join.
      if (sources[left].joinType != j->flag) throw Error("it joins " + from + " and " + to + " twice differently");
      sources[left].sql += " AND (" + on + ")";
      continue;
    }
    Source joined{sources[left].names, JoinSql(sources[left], sources[right], j->flag, "(" + on + ")"), j->flag};
    joined.names.insert(joined.names.end(), sources[right].names.begin(), sources[right].names.end());
    sources[std::min(left, right)] = std::move(joined);
    sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(std::max(left, right)));
  }
  std::string sql;
  for (const Source& s : sources) sql += (sql.empty() ? "" : ", ") + s.sql;
  return sql;
}

std::string List(const std::vector<QueryRow>& rows, int attribute, bool orderBy, bool headingsOnly = false) {
  std::string out;
  for (const QueryRow* r : RowsOf(rows, attribute)) {
    if (headingsOnly && (r->flag & kCrosstabHeading) == 0) continue;
    out += (out.empty() ? "" : ", ") + Text(r->expression);
    if (orderBy && SameTextAscii(Text(r->name1), "D")) out += " DESC";
  }
  return out;
}

const QueryRow* Single(const std::vector<QueryRow>& rows, int attribute) {
  const auto found = RowsOf(rows, attribute);
  return found.empty() ? nullptr : found.front();
}

std::string SelectHead(const QueryRow* flags) {
  std::string head = "SELECT ";
  const int f = flags != nullptr ? flags->flag : 0;
  if ((f & kDistinct) != 0) head += "DISTINCT ";
  if ((f & kDistinctRow) != 0) head += "DISTINCTROW ";
  if ((f & kTop) != 0) head += "TOP " + Text(flags->name1) + ((f & kPercent) != 0 ? " PERCENT " : " ");
  return head;
}

std::string SelectSql(const std::vector<QueryRow>& rows, bool crosstab) {
  // An empty database name is the current database (Access 2007 writes it).
  const QueryRow* remote = Single(rows, kRemoteDb);
  if (remote != nullptr && !Trim(Text(remote->name1)).empty()) {
    throw Error("it reads the tables of another database (" + Text(remote->name1) + ")");
  }
  const QueryRow* flags = Single(rows, kFlags);
  std::string columns;
  std::string transform, pivot;
  for (const QueryRow* c : RowsOf(rows, kColumn)) {
    const std::string alias = c->name1 ? " AS " + Bracketed(*c->name1) : "";
    if (crosstab && (c->flag & kCrosstabPivot) != 0) {
      pivot = Text(c->expression);
      continue;
    }
    if (crosstab && (c->flag & kCrosstabHeading) == 0) {
      transform = Text(c->expression) + alias;
      continue;
    }
    columns += (columns.empty() ? "" : ", ") + Text(c->expression) + alias;
  }
  if (crosstab && (transform.empty() || pivot.empty())) throw Error("its crosstab has no TRANSFORM or PIVOT column");
  if (flags != nullptr && (flags->flag & kSelectStar) != 0) columns += columns.empty() ? "*" : ", *";
  const std::string from = FromClause(rows);
  std::string sql = SelectHead(flags) + columns + (from.empty() ? "" : " FROM " + from);
  if (const QueryRow* where = Single(rows, kWhere)) sql += " WHERE " + Text(where->expression);
  if (std::string group = List(rows, kGroupBy, false, crosstab); !group.empty()) sql += " GROUP BY " + group;
  if (const QueryRow* having = Single(rows, kHaving)) sql += " HAVING " + Text(having->expression);
  if (std::string order = List(rows, kOrderBy, true); !order.empty()) sql += " ORDER BY " + order;
  return crosstab ? "TRANSFORM " + transform + " " + sql + " PIVOT " + pivot : sql;
}

std::string UnionPart(const std::vector<QueryRow>& rows, const char* name) {
  for (const QueryRow* t : RowsOf(rows, kTable)) {
    if (t->name2 == name) return std::string(Trim(Text(t->expression)));
  }
  throw Error("a part of the union is missing");
}

std::string UnionSql(const std::vector<QueryRow>& rows) {
  const QueryRow* flags = Single(rows, kFlags);
  const bool distinct = flags != nullptr && (flags->flag & kUnionDistinct) != 0;
  std::string sql =
      UnionPart(rows, kUnionPart1) + (distinct ? " UNION " : " UNION ALL ") + UnionPart(rows, kUnionPart2);
  if (std::string order = List(rows, kOrderBy, true); !order.empty()) sql += " ORDER BY " + order;
  return sql;
}

// The parameter rows (Name1 the name, Flag the data type) as the
// statement's PARAMETERS clause.
std::string ParametersClause(const std::vector<QueryRow>& rows) {
  std::string clause;
  for (const QueryRow* p : RowsOf(rows, kParameter)) {
    clause += (clause.empty() ? "PARAMETERS " : ", ") + Bracketed(Text(p->name1)) + " " + ParameterTypeWord(p->flag);
  }
  return clause.empty() ? clause : clause + "; ";
}

}  // namespace

std::string RebuildQuerySql(const std::vector<QueryRow>& rows, int objectFlags) {
  const QueryRow* type = Single(rows, kType);
  const int t = type != nullptr ? type->flag : static_cast<int>(access::QueryKindOfObjectFlags(objectFlags));
  const auto kind = static_cast<access::QueryKind>(t);
  if (!access::ReturnsRows(kind)) {
    const std::string name = access::QueryKindWord(kind);
    throw Error("it is a" + std::string(name[0] == 'a' || name[0] == 'u' ? "n " : " ") + name +
                " query; only select, union and crosstab queries can be named in a statement");
  }
  return ParametersClause(rows) +
         (kind == access::QueryKind::Union ? UnionSql(rows) : SelectSql(rows, kind == access::QueryKind::Crosstab));
}

}  // namespace tablorn::engine::detail
