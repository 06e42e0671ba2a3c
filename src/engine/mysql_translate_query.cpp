// The MySQL back end's queries: SELECT lists, FROM with tables, saved queries and joins, clauses, TOP and UNION.
#include <memory>

#include "engine/mysql_translate.h"
#include "engine/mysql_translator.h"
#include "engine/parser.h"
#include "engine/translator.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

void RefuseIn(const Query& q);

// MySQL reads a whole number as a GROUP BY key (also "(-3)") as a column's
// position; Access groups by the constant, which CAST keeps a value.
std::string GroupKey(const std::string& sql) {
  size_t from = 0, to = sql.size();
  while (to - from >= 2 && sql[from] == '(' && sql[to - 1] == ')') ++from, --to;
  if (from < to && (sql[from] == '-' || sql[from] == '+')) ++from;
  if (from == to) return sql;
  for (size_t k = from; k < to; ++k) {
    if (sql[k] < '0' || sql[k] > '9') return sql;
  }
  return "CAST(" + sql + " AS SIGNED)";
}

void RefuseIn(const Expr& e) {
  if (e.type == ExprType::kParameter) {
    if (!e.names.empty() && (SameTextAscii(e.names[0], "Forms") || SameTextAscii(e.names[0], "Reports"))) {
      throw MysqlRefusal{"it reads " + e.text + " of a form or report of the Access application"};
    }
    throw MysqlRefusal{"a parameter query: it asks for " + e.text};
  }
  for (const ExprPtr& a : e.args) {
    if (a) RefuseIn(*a);
  }
  if (e.query) RefuseIn(*e.query);
}

void RefuseIn(const TableRef& t) {
  if (t.query) RefuseIn(*t.query);
  if (t.left) RefuseIn(*t.left);
  if (t.right) RefuseIn(*t.right);
  if (t.on) RefuseIn(*t.on);
}

// What no MySQL view can hold, found before the engine names the columns
// (it asks for parameters' values first).
void RefuseIn(const Query& q) {
  if (q.crosstab) throw MysqlRefusal{"a crosstab query (TRANSFORM ... PIVOT): MySQL has no crosstab"};
  if (!q.parameters.empty()) throw MysqlRefusal{"a parameter query: it asks for [" + q.parameters.front().name + "]"};
  for (const Select& s : q.selects) {
    for (const SelectItem& item : s.items) {
      if (item.expr) RefuseIn(*item.expr);
    }
    for (const auto& t : s.from) RefuseIn(*t);
    if (s.where) RefuseIn(*s.where);
    for (const ExprPtr& g : s.groupBy) RefuseIn(*g);
    if (s.having) RefuseIn(*s.having);
  }
  for (const OrderItem& o : q.orderBy) RefuseIn(*o.expr);
}

std::string Numbered(const char* prefix, size_t k) { return MysqlName(prefix + std::to_string(k + 1)); }

}  // namespace

std::vector<std::string> MysqlTranslator::EngineNames(const Query& q) const {
  RefuseIn(q);
  try {
    const std::vector<ParameterValue> none;
    Translator engine(sql_, schema_, regional_, none);
    std::vector<std::string> names;
    for (const OutColumn& c : engine.TranslateQuery(q, nullptr).columns) names.push_back(c.name);
    return names;
  } catch (const Error& e) {
    throw MysqlRefusal{std::string("the engine cannot run it: ") + e.what(), e.what()};
  }
}

std::string MysqlTranslator::SavedQuerySource(const SavedQuery& saved, const TableRef& ref, MysqlScope& scope) {
  const std::string what = "it reads the query '" + saved.name + "'";
  if (!saved.problem.empty()) throw MysqlRefusal{what + ", which cannot be used: " + saved.problem};
  for (const std::string& name : expanding_) {
    if (SameTextAscii(name, saved.name)) throw MysqlRefusal{what + ", which reads itself"};
  }
  std::shared_ptr<detail::Query> parsed;
  try {
    parsed = ParseStatement(saved.sql, regional_.format);
  } catch (const Error& e) {
    throw MysqlRefusal{what + ", which cannot be read: " + e.what()};
  }
  std::vector<std::string> expanding = expanding_;
  expanding.push_back(saved.name);
  MysqlTranslator inner(saved.sql, schema_, regional_, std::move(expanding));
  MysqlQueryOut out;
  std::vector<std::string> names;
  try {
    names = inner.EngineNames(*parsed);
    out = inner.QueryText(*parsed, nullptr, &names);
  } catch (const MysqlRefusal& r) {
    throw MysqlRefusal{what + ", which has no MySQL form: " + r.reason};
  }
  bool known = false;
  for (const std::string& u : uses_) known = known || SameTextAscii(u, saved.name);
  if (!known) uses_.push_back(saved.name);
  MysqlSource source{ref.alias.empty() ? saved.name : ref.alias, "", {}};
  source.sqlName = MysqlName(source.name);
  for (size_t k = 0; k < names.size(); ++k) source.columns.push_back({names[k], out.kinds[k]});
  scope.sources.push_back(std::move(source));
  return MysqlName(saved.name) + (ref.alias.empty() ? "" : " AS " + MysqlName(ref.alias));
}

std::string MysqlTranslator::From(const TableRef& ref, MysqlScope& scope) {
  switch (ref.kind) {
    case TableRef::Kind::kTable: {
      const TableSchema* table = schema_.FindTable(ref.name);
      if (table == nullptr) {
        if (const SavedQuery* saved = schema_.FindQuery(ref.name)) return SavedQuerySource(*saved, ref, scope);
        throw MysqlRefusal{"the database has no table or query " + ref.name};
      }
      // Read through a derived table that gives its texts the collation
      // that ignores case and its Yes/No values as Access's -1: comparisons,
      // joins, groups, DISTINCT and ORDER BY then follow Access's rules on
      // the plain column names (which ONLY_FULL_GROUP_BY needs).
      MysqlSource source{ref.alias.empty() ? table->name : ref.alias, "", {}};
      source.sqlName = MysqlName(source.name);
      std::string columns;
      bool plain = true;
      for (const ColumnSchema& c : table->columns) {
        const Kind kind = KindOfColumn(c);
        source.columns.push_back({c.name, kind});
        const std::string name = MysqlName(c.name);
        columns += columns.empty() ? "" : ", ";
        if (IsText(kind)) {
          columns += name + " COLLATE " + std::string(kMysqlTextCollation) + " AS " + name;
          plain = false;
        } else if (kind == Kind::kBoolean) {
          columns += "-" + name + " AS " + name;
          plain = false;
        } else if (kind == Kind::kByte) {
          // TINYINT UNSIGNED would make every difference with it unsigned
          // (an error where it falls below 0); Access's Byte is a number.
          columns += "CAST(" + name + " AS SIGNED) AS " + name;
          plain = false;
        } else {
          columns += name;
        }
      }
      scope.sources.push_back(std::move(source));
      if (plain) return MysqlName(table->name) + (ref.alias.empty() ? "" : " AS " + MysqlName(ref.alias));
      return "(SELECT " + columns + " FROM " + MysqlName(table->name) + ") AS " + scope.sources.back().sqlName;
    }
    case TableRef::Kind::kSubquery: {
      if (ref.alias.empty()) throw MysqlRefusal{"a subquery in FROM without a name"};
      const std::vector<std::string> names = EngineNames(*ref.query);
      const MysqlQueryOut out = QueryText(*ref.query, nullptr, &names);
      MysqlSource source{ref.alias, MysqlName(ref.alias), {}};
      for (size_t k = 0; k < names.size(); ++k) source.columns.push_back({names[k], out.kinds[k]});
      scope.sources.push_back(std::move(source));
      return "(" + out.sql + ") AS " + MysqlName(ref.alias);
    }
    case TableRef::Kind::kJoin: break;
  }
  const char* join = ref.join == JoinType::kInner   ? " INNER JOIN "
                     : ref.join == JoinType::kLeft  ? " LEFT JOIN "
                     : ref.join == JoinType::kRight ? " RIGHT JOIN "
                                                    : " CROSS JOIN ";
  std::string sql = "(" + From(*ref.left, scope) + join + From(*ref.right, scope);
  if (ref.on) sql += " ON " + AsCondition(Expression(*ref.on, scope));
  return sql + ")";
}

std::string MysqlTranslator::SelectText(const Select& s, const std::vector<OrderItem>* orderBy, const MysqlScope* outer,
                                        const std::vector<std::string>* names, std::vector<Kind>& kinds) {
  MysqlScope scope;
  scope.outer = outer;
  std::string from;
  for (size_t k = 0; k < s.from.size(); ++k) from += (k == 0 ? " FROM " : ", ") + From(*s.from[k], scope);
  if (s.distinctRow && scope.sources.size() > 1) {
    throw MysqlRefusal{"DISTINCTROW over more than one table keeps whole records apart, which MySQL cannot say"};
  }
  std::vector<MysqlValue> items;
  for (const SelectItem& item : s.items) {
    if (item.expr) {
      items.push_back(Expression(*item.expr, scope));
      continue;
    }
    bool found = false;
    for (const MysqlSource& source : scope.sources) {
      if (!item.starQualifier.empty() && !SameTextAscii(source.name, item.starQualifier)) continue;
      found = true;
      for (const MysqlColumn& c : source.columns) {
        Expr column;
        column.type = ExprType::kColumn;
        column.names = {source.name, c.name};
        items.push_back(Column(column, scope));
      }
    }
    if (!found) throw MysqlRefusal{"no table " + item.starQualifier + " for " + item.starQualifier + ".*"};
  }
  if (names != nullptr && names->size() != items.size()) {
    throw MysqlRefusal{"the engine names " + std::to_string(names->size()) + " columns of its " +
                       std::to_string(items.size())};
  }
  std::string tail = from;
  if (s.where) tail += " WHERE " + AsCondition(Expression(*s.where, scope));
  for (size_t k = 0; k < s.groupBy.size(); ++k) {
    tail += (k == 0 ? " GROUP BY " : ", ") + GroupKey(Collated(Expression(*s.groupBy[k], scope)));
  }
  if (s.having) tail += " HAVING " + AsCondition(Expression(*s.having, scope));

  // ORDER BY keys: an expression of the tables, an item's alias or position.
  std::vector<std::string> keys;
  if (orderBy != nullptr) {
    for (const OrderItem& o : *orderBy) {
      const Expr& e = *o.expr;
      std::string key;
      if (e.type == ExprType::kNumber && e.number >= 1 && e.number <= static_cast<double>(items.size()) &&
          e.text.find_first_of(".eE&") == std::string::npos) {
        key = Collated(items[static_cast<size_t>(e.number) - 1]);
      } else {
        try {
          key = Collated(Expression(e, scope));
        } catch (const MysqlRefusal&) {
          if (e.type != ExprType::kColumn || e.names.size() != 1) throw;
          for (size_t k = 0; k < s.items.size() && key.empty(); ++k) {
            if (s.items[k].expr && SameTextAscii(s.items[k].alias, e.names[0])) key = Collated(items[k]);
          }
          if (key.empty()) throw;
        }
      }
      keys.push_back(key + (o.descending ? " DESC" : ""));
    }
  }

  const std::string distinct = s.distinct ? "DISTINCT " : "";
  for (const MysqlValue& v : items) kinds.push_back(v.kind);
  if (!s.hasTop) {
    std::string sql = "SELECT " + distinct;
    for (size_t k = 0; k < items.size(); ++k) {
      sql += (k == 0 ? "" : ", ") + AsValue(items[k]) + (names != nullptr ? " AS " + MysqlName((*names)[k]) : "");
    }
    sql += tail;
    for (size_t k = 0; k < keys.size(); ++k) sql += (k == 0 ? " ORDER BY " : ", ") + keys[k];
    return sql;
  }

  // TOP n keeps the first n rows and every row tied with the n-th on the
  // ORDER BY keys, TOP n PERCENT the rows ranked up to n percent of them,
  // as Access does: ranks counted by window functions around the rows
  // (DISTINCT ones first), then filtered.
  const double n = s.top.count;
  if (!(n > 0 && n <= 1e15) || (!s.top.percent && n != static_cast<double>(static_cast<long long>(n))) ||
      (s.top.percent && n > 100)) {
    throw MysqlRefusal{"TOP needs a whole number above 0, or a percentage above 0 up to 100"};
  }
  std::string columns, order, outerOrder;
  for (size_t k = 0; k < items.size(); ++k)
    columns += (k == 0 ? "" : ", ") + AsValue(items[k]) + " AS " + Numbered("_c", k);
  for (size_t k = 0; k < keys.size(); ++k) {
    const bool descending = keys[k].size() > 5 && keys[k].compare(keys[k].size() - 5, 5, " DESC") == 0;
    const std::string bare = descending ? keys[k].substr(0, keys[k].size() - 5) : keys[k];
    columns += ", " + bare + " AS " + Numbered("_k", k);
    order += (k == 0 ? "" : ", ") + Numbered("_k", k) + (descending ? " DESC" : "");
    outerOrder +=
        (k == 0 ? " ORDER BY " : ", ") + std::string("`_top`.") + Numbered("_k", k) + (descending ? " DESC" : "");
  }
  const std::string rank = keys.empty() ? "ROW_NUMBER() OVER ()" : "RANK() OVER (ORDER BY " + order + ")";
  const std::string ranks = rank + " AS `_rank`, COUNT(*) OVER () AS `_count`";
  std::string ranked;
  if (s.distinct) {
    ranked = "SELECT `_d`.*, " + ranks + " FROM (SELECT DISTINCT " + columns + tail + ") AS `_d`";
  } else if (keys.empty()) {
    ranked = "SELECT " + columns + ", " + ranks + tail;
  } else {
    // The window's ORDER BY names the keys by their expressions here.
    std::string keyOrder;
    for (size_t k = 0; k < keys.size(); ++k) keyOrder += (k == 0 ? "" : ", ") + keys[k];
    ranked = "SELECT " + columns + ", RANK() OVER (ORDER BY " + keyOrder +
             ") AS `_rank`, COUNT(*) OVER () AS `_count`" + tail;
  }
  const std::string condition = s.top.percent ? "(`_top`.`_rank` - 1) * 100 < `_top`.`_count` * " + NumberLiteral(n)
                                              : "`_top`.`_rank` <= " + std::to_string(static_cast<long long>(n));
  std::string sql = "SELECT ";
  for (size_t k = 0; k < items.size(); ++k) {
    sql += (k == 0 ? "" : ", ") + std::string("`_top`.") + Numbered("_c", k) +
           (names != nullptr ? " AS " + MysqlName((*names)[k]) : "");
  }
  return sql + " FROM (" + ranked + ") AS `_top` WHERE " + condition + outerOrder;
}

MysqlQueryOut MysqlTranslator::QueryText(const detail::Query& q, const MysqlScope* outer,
                                         const std::vector<std::string>* names) {
  RefuseIn(q);
  MysqlQueryOut out;
  const bool single = q.selects.size() == 1;
  for (size_t k = 0; k < q.selects.size(); ++k) {
    std::vector<Kind> kinds;
    const std::string part =
        SelectText(q.selects[k], single ? &q.orderBy : nullptr, outer, k == 0 ? names : nullptr, kinds);
    if (single) {
      out.sql = part;
      out.kinds = kinds;
      break;
    }
    if (k == 0) {
      out.kinds = kinds;
    } else {
      if (kinds.size() != out.kinds.size()) throw MysqlRefusal{"the parts of the UNION differ in their columns"};
      for (size_t c = 0; c < kinds.size(); ++c) out.kinds[c] = MergeKinds(out.kinds[c], kinds[c]);
      out.sql += q.unionAll[k - 1] ? " UNION ALL " : " UNION ";
    }
    out.sql += "(" + part + ")";
  }
  if (!single && !q.orderBy.empty()) {
    // The whole union is ordered by its columns, named or numbered.
    const std::vector<std::string> own = names != nullptr ? *names : EngineNames(q);
    for (size_t k = 0; k < q.orderBy.size(); ++k) {
      const Expr& e = *q.orderBy[k].expr;
      size_t position = 0;
      if (e.type == ExprType::kNumber && e.number >= 1 && e.number <= static_cast<double>(own.size())) {
        position = static_cast<size_t>(e.number);
      } else if (e.type == ExprType::kColumn) {
        for (size_t c = 0; c < own.size() && position == 0; ++c) {
          if (SameTextAscii(own[c], e.names.back())) position = c + 1;
        }
      }
      if (position == 0) throw MysqlRefusal{"the ORDER BY of a UNION names no column of its result"};
      out.sql += (k == 0 ? " ORDER BY " : ", ") + std::to_string(position) + (q.orderBy[k].descending ? " DESC" : "");
    }
  }
  return out;
}

}  // namespace tablorn::engine::detail

namespace tablorn::engine {

bool MysqlCanName(std::string_view name) {
  size_t characters = 0;
  for (const char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return characters >= 1 && characters <= 64 && name.back() != ' ';
}

MysqlStatement TranslateToMysql(std::string_view accessSql, const SchemaProvider& schema,
                                const RegionalSettings& regional, bool savedQuery) {
  const std::shared_ptr<detail::Query> query = detail::ParseStatement(accessSql, regional.format);
  detail::MysqlTranslator translator(accessSql, schema, regional, {}, savedQuery);
  MysqlStatement out;
  try {
    out.columns = translator.EngineNames(*query);
    for (size_t a = 0; a < out.columns.size(); ++a) {
      if (!MysqlCanName(out.columns[a])) {
        throw detail::MysqlRefusal{"the result column " + out.columns[a] +
                                   " has a name MySQL cannot give a column (over 64 characters, or ending in a "
                                   "blank)"};
      }
      for (size_t b = 0; b < a; ++b) {
        if (SameTextAscii(out.columns[a], out.columns[b])) {
          throw detail::MysqlRefusal{"two result columns are named " + out.columns[a] +
                                     ", which MySQL does not tell apart"};
        }
      }
    }
    out.sql = translator.QueryText(*query, nullptr, &out.columns).sql;
    out.uses = translator.Uses();
  } catch (const detail::MysqlRefusal& refusal) {
    out.sql.clear();
    out.reason = refusal.reason;
    out.engineError = refusal.engineError;
  }
  return out;
}

}  // namespace tablorn::engine
