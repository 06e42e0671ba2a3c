// Translating queries: FROM items, saved queries, UNION, grouping, ORDER BY and TOP.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/parser.h"
#include "engine/scope.h"
#include "engine/text_compare.h"
#include "engine/token.h"
#include "engine/utf8.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

// Access nests saved queries at most 50 levels deep.
constexpr size_t kMaxSavedQueryDepth = 50;
// The most Access SQL one statement may expand to with its saved queries:
// four times the longest statement Access itself takes (about 64,000
// characters), and few enough expansions that the work stays within a
// second and a few megabytes however the queries name each other.
constexpr size_t kMaxExpandedSql = 250000;

std::string ItemAlias(size_t k) { return "\"c" + std::to_string(k + 1) + "\""; }

// ORDER BY 2: a whole number names the item at that place (from 1).
std::optional<size_t> OrderPosition(const Expr& e) {
  if (e.type != ExprType::kNumber || e.text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return static_cast<size_t>(std::min(e.number, 1e9));
}

// SQLite reads a whole-number literal as a GROUP BY or ORDER BY key as a
// column position (-1 included); Access groups and orders by the constant,
// which keeps the rows as they are. Cast, it is a constant to SQLite too.
std::string ConstantKey(std::string sql) {
  if (sql.find_first_of("0123456789") == std::string::npos ||
      sql.find_first_not_of("0123456789()-") != std::string::npos)
    return sql;
  return "CAST(" + sql + " AS INTEGER)";
}

// Access names an unnamed expression Expr1000, Expr1001, ...; a plain
// column keeps its name unless another column has the same one, then both
// are named "Table.Column".
void NameColumns(std::vector<OutColumn>& columns, const std::vector<std::string>& aliases) {
  int exprNumber = 1000;
  for (size_t k = 0; k < columns.size(); ++k) {
    if (!aliases[k].empty()) {
      columns[k].name = aliases[k];
    } else if (!columns[k].columnName.empty()) {
      columns[k].name = columns[k].columnName;
    } else {
      columns[k].name = "Expr" + std::to_string(exprNumber++);
    }
  }
  std::vector<std::u32string> keys;
  keys.reserve(columns.size());
  std::unordered_map<std::u32string, size_t> uses;
  for (const OutColumn& c : columns) ++uses[keys.emplace_back(NameKey(c.name))];
  for (size_t k = 0; k < columns.size(); ++k) {
    if (uses[keys[k]] > 1 && aliases[k].empty() && !columns[k].columnName.empty()) {
      columns[k].name = columns[k].qualifier + "." + columns[k].columnName;
    }
  }
}

}  // namespace

namespace {

std::string Quoted(std::string_view text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  return out + quote;
}

}  // namespace

std::u32string NameKey(std::string_view name) {
  std::u32string key;
  key.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const char32_t cp = NextCodePoint(name, i);
    key += cp < 0x80 ? (cp >= 'A' && cp <= 'Z' ? cp + 32 : cp) : KeyOf(cp).secondary;
  }
  return key;
}

std::string OrderPositionProblem(size_t position, size_t columns) {
  return "ORDER BY " + std::to_string(position) + " names no column: the query has " + std::to_string(columns);
}

std::string QuoteName(std::string_view name) { return Quoted(name, '"'); }
std::string QuoteText(std::string_view text) { return Quoted(text, '\''); }

void Translator::Fail(size_t pos, const std::string& what) const {
  throw Error(what + " (at " + PositionText(sql_, pos) + " of " + where_ + ")");
}

std::string Translator::NextAlias(char prefix) {
  return "\"" + std::string(1, prefix) + std::to_string(++aliasCounter_) + "\"";
}

std::string Translator::AddTable(const TableRef& ref, Scope& scope) {
  const TableSchema* table = schema_.FindTable(ref.name);
  if (table == nullptr) {
    if (const SavedQuery* saved = schema_.FindQuery(ref.name)) return AddSavedQuery(*saved, ref, scope);
    Fail(ref.pos, "The table or query '" + ref.name + "' does not exist in the database");
  }
  Source source{ref.alias.empty() ? table->name : ref.alias, NextAlias('t'), {}, {}};
  for (const ColumnSchema& c : table->columns) {
    source.columns.push_back(SourceColumn{c.name, QuoteName(c.name), KindOfColumn(c), FieldOfColumn(c)});
  }
  std::string sql = QuoteName(table->sqlName) + " AS " + source.sqlAlias;
  scope.sources.push_back(std::move(source));
  return sql;
}

std::string Translator::AddDerived(const TableRef& ref, Scope& scope) {
  // Access names a subquery without an alias so; its columns are named alone.
  const QueryOut out = TranslateQuery(*ref.query, nullptr);
  return AddQueryOut(out, "(" + out.sql + ")", ref.alias.empty() ? "%$##@_Alias" : ref.alias, scope);
}

std::string Translator::AddQueryOut(const QueryOut& out, const std::string& from, const std::string& name,
                                    Scope& scope) {
  Source source{name, NextAlias('s'), {}, {}};
  for (size_t k = 0; k < out.columns.size(); ++k) {
    const OutColumn& c = out.columns[k];
    source.columns.push_back(SourceColumn{c.name, ItemAlias(k), c.kind, c.field});
  }
  std::string sql = from + " AS " + source.sqlAlias;
  scope.sources.push_back(std::move(source));
  return sql;
}

namespace {

// Past this many tables read through a saved query that a translation
// writes more than once (TOP n with ORDER BY reads its rows twice), SQLite
// reads it once into a table instead: a chain of such queries doubles at
// each level. Below it, as every saved query, it is inlined where named.
constexpr size_t kMaxRepeatedReads = 64;
// SQLite copies a saved query's SQL at every place it is read, materialized
// or not: a statement may read at most this many (a few tens of megabytes).
constexpr size_t kMaxSavedQueryReads = 4096;

}  // namespace

size_t Translator::ReadsOf(const std::string& sql, const std::string& use, CommonTable& table) {
  size_t times = 0;
  for (size_t at = sql.find(use); at != std::string::npos; at = sql.find(use, at + use.size())) ++times;
  if (times > 1 && times * table.reads > kMaxRepeatedReads) table.materialized = true;
  return times * table.reads;
}

std::string Translator::WithClause() const {
  std::string sql;
  // NOT MATERIALIZED: SQLite reads each use as the subquery it stands for,
  // flattened, and the lookup joins reach the tables inside (a query used
  // twice would otherwise be materialized without them).
  for (const CommonTable& t : *tables_) {
    sql += (sql.empty() ? "WITH " : ", ") + t.name +
           (t.materialized ? " AS MATERIALIZED (" : " AS NOT MATERIALIZED (") + t.sql + ")";
  }
  return sql.empty() ? sql : sql + " ";
}

// A saved query stands where it is named as a common table expression read
// under the query's name (or the alias given); its own SQL is parsed and
// translated here at each use, so that every use counts towards the limits
// as Access expands it, and written once.
std::string Translator::AddSavedQuery(const SavedQuery& saved, const TableRef& ref, Scope& scope) {
  if (!saved.problem.empty()) Fail(ref.pos, saved.problem);
  const std::string intro = "The saved query '" + saved.name + "' cannot be used: ";
  for (const std::string& open : expanding_) {
    if (SameText(open, saved.name)) Fail(ref.pos, intro + "it refers to itself");
  }
  // Both limits are checked before the query is parsed: a file's queries
  // that each name the next twice would otherwise double the work per level.
  std::string limit;
  expanded_ += saved.sql.size();
  if (expanding_.size() >= kMaxSavedQueryDepth) {
    limit = "its saved queries are nested more than " + std::to_string(kMaxSavedQueryDepth) +
            " levels deep, as in Access (at '" + saved.name + "')";
  } else if (expanded_ > kMaxExpandedSql) {
    limit = "the statement with the saved queries it names expanded holds more than " +
            std::to_string(kMaxExpandedSql) + " bytes of SQL (at '" + saved.name + "')";
  }
  if (!limit.empty()) {
    // Named once, by the query the statement itself names.
    if (expanding_.empty()) Fail(ref.pos, intro + limit);
    throw LimitError(limit);
  }
  std::shared_ptr<Query> query;
  try {
    query = ParseStatement(saved.sql, regional_.format);
  } catch (const Error& e) {
    Fail(ref.pos, intro + e.what() + " Its SQL: " + saved.sql);
  }
  Translator inner(saved.sql, schema_, regional_, given_);
  inner.where_ = "its SQL: " + saved.sql;
  inner.aliasCounter_ = aliasCounter_;
  inner.expanding_ = expanding_;
  inner.expanding_.push_back(saved.name);
  inner.depth_ = depth_;
  inner.expanded_ = expanded_;
  inner.tables_ = tables_;
  QueryOut out;
  try {
    inner.Declare(query->parameters);
    out = inner.TranslateQuery(*query, nullptr);
  } catch (const LimitError& e) {
    if (!expanding_.empty()) throw;
    Fail(ref.pos, intro + e.what());
  } catch (const Error& e) {
    Fail(ref.pos, intro + e.what());
  }
  aliasCounter_ = inner.aliasCounter_;
  expanded_ = inner.expanded_;
  const std::u32string key = NameKey(saved.name);
  auto table = std::find_if(tables_->begin(), tables_->end(), [&](const CommonTable& t) { return t.key == key; });
  if (table == tables_->end()) {
    // Translated alike at each use: the first one's SQL stands for all.
    CommonTable added{key, "\"q" + std::to_string(tables_->size() + 1) + "\"", out.sql};
    for (const auto& [index, use] : inner.uses_) added.reads += ReadsOf(out.sql, use, (*tables_)[index]);
    if (added.reads > kMaxSavedQueryReads) {
      const std::string tooMany = "its saved queries are read more than " + std::to_string(kMaxSavedQueryReads) +
                                  " times where they are expanded (at '" + saved.name + "')";
      if (expanding_.empty()) Fail(ref.pos, intro + tooMany);
      throw LimitError(tooMany);
    }
    tables_->push_back(std::move(added));
    table = tables_->end() - 1;
  }
  std::string sql = AddQueryOut(out, table->name, ref.alias.empty() ? saved.name : ref.alias, scope);
  uses_.emplace_back(table - tables_->begin(), sql);
  return sql;
}

std::string Translator::TranslateFrom(const TableRef& ref, Scope& scope) {
  for (const Source& s : scope.sources) {
    if (SameText(s.name, ref.kind == TableRef::Kind::kTable && ref.alias.empty() ? ref.name : ref.alias) &&
        ref.kind != TableRef::Kind::kJoin) {
      Fail(ref.pos, "The FROM clause names '" + s.name + "' twice; give one of them an alias");
    }
  }
  if (ref.kind == TableRef::Kind::kTable) return AddTable(ref, scope);
  if (ref.kind == TableRef::Kind::kSubquery) return AddDerived(ref, scope);
  std::string left = TranslateFrom(*ref.left, scope);
  std::string right = TranslateFrom(*ref.right, scope);
  if (ref.right->kind == TableRef::Kind::kJoin) right = "(" + right + ")";
  static constexpr const char* kJoin[] = {", ", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
  scope.sawAggregate = false;
  const Value on = Translate(*ref.on, scope);
  if (scope.sawAggregate) Fail(ref.on->pos, "An aggregate function cannot stand in a join condition");
  return left + kJoin[static_cast<int>(ref.join)] + right + " ON " + on.sql;
}

QueryOut Translator::TranslateQuery(const Query& query, const Scope* outer, bool unionMember) {
  const Descent descent = Descend(query.pos);
  if (query.selects.size() == 1) {
    return TranslateSelect(query.selects[0], &query.orderBy, outer, unionMember, query.crosstab.get());
  }
  QueryOut out;
  std::vector<QueryOut> members;
  for (size_t k = 0; k < query.selects.size(); ++k) {
    members.push_back(TranslateSelect(query.selects[k], nullptr, outer, true));
    const QueryOut& member = members.back();
    if (k == 0) {
      out.columns = member.columns;
      continue;
    }
    if (member.columns.size() != out.columns.size()) {
      Fail(query.pos, "The number of columns in the SELECTs of the UNION query do not match");
    }
    for (size_t c = 0; c < out.columns.size(); ++c) {
      const Kind merged = MergeKinds(out.columns[c].kind, member.columns[c].kind);
      const auto scale = [](const OutColumn& o) { return o.field ? o.field->decimalScale : -1; };
      if (merged != out.columns[c].kind || scale(out.columns[c]) != scale(member.columns[c])) {
        out.columns[c].field.reset();
      }
      out.columns[c].kind = merged;
    }
  }
  for (size_t k = 0; k < members.size(); ++k) {
    if (k > 0) out.sql += query.unionAll[k - 1] ? " UNION ALL " : " UNION ";
    // A Currency or Decimal column of a member whose union column is of
    // another kind becomes a double there; whole numbers and Currency in a
    // Decimal union column become Decimals.
    std::string columns;
    bool converted = false;
    for (size_t c = 0; c < out.columns.size(); ++c) {
      const Kind from = members[k].columns[c].kind, to = out.columns[c].kind;
      const std::string alias = ItemAlias(c);
      std::string value;
      if (to == Kind::kDecimal && from != Kind::kDecimal && from != Kind::kNull) {
        value = (from == Kind::kCurrency ? "acc_dcur(" : "acc_dec(") + alias + ") COLLATE acc_decimal AS ";
      } else if (from == Kind::kCurrency && to != Kind::kCurrency) {
        value = "(" + alias + " / 10000.0) AS ";
      } else if (from == Kind::kDecimal && to != Kind::kDecimal) {
        value = "acc_ddbl(" + alias + ") AS ";
      }
      converted = converted || !value.empty();
      columns += (c == 0 ? "" : ", ") + value + alias;
    }
    out.sql += converted ? "SELECT " + columns + " FROM (" + members[k].sql + ")" : members[k].sql;
  }
  std::string order;
  for (const OrderItem& item : query.orderBy) {
    const Expr& e = *item.expr;
    size_t found = out.columns.size();
    if (const auto position = OrderPosition(e)) {
      if (*position < 1 || *position > out.columns.size())
        Fail(e.pos, OrderPositionProblem(*position, out.columns.size()));
      found = *position - 1;
    } else if (e.type == ExprType::kColumn) {
      for (size_t c = 0; c < out.columns.size() && found == out.columns.size(); ++c) {
        if (SameText(out.columns[c].name, e.names.back())) found = c;
      }
    }
    if (found == out.columns.size()) Fail(e.pos, "ORDER BY of a UNION query must name a column of its first SELECT");
    order += (order.empty() ? " ORDER BY " : ", ") + ItemAlias(found) + (item.descending ? " DESC" : "");
  }
  out.sql += order;
  return out;
}

// One ORDER BY key: an expression, or with DISTINCT an item's alias.
struct OrderKey {
  std::string value;
  std::string_view collation;  // "access" for texts, "acc_decimal" for Decimals, empty for the rest
  bool descending = false;
  bool byAlias = false;  // the alias carries the item's collation
};

// The collation that orders values of this kind.
static std::string_view CollationOf(Kind kind) {
  if (kind == Kind::kDecimal) return "acc_decimal";
  return IsText(kind) ? "access" : "";
}

static std::string Collated(const OrderKey& key, const std::string& value) {
  return key.collation.empty() ? value : value + " COLLATE " + std::string(key.collation);
}

// The key as ORDER BY writes it, on `value` (the key's own by default).
static std::string OrderSql(const OrderKey& key, const std::string& value) {
  return (key.byAlias ? value : Collated(key, value)) + (key.descending ? " DESC" : "");
}

// Reads the parts of one SELECT in the order their names become known.
struct SelectBuilder {
  Translator& t;

  // The value an ORDER BY key sorts: a Decimal's exact text, else the value.
  std::string OrderValue(const Value& v) const { return v.kind == Kind::kDecimal ? v.sql : t.AsValue(v); }
  const Select& select;
  const std::vector<OrderItem>* orderBy;  // a crosstab's default order replaces it
  Scope scope;
  std::unordered_set<std::string> groupSql;  // a hash set: tens of thousands of GROUP BY keys meet as many items
  std::vector<Value> items;
  std::vector<std::string> itemAliases;
  std::vector<std::vector<std::pair<std::string, std::string>>> itemBare;
  std::vector<size_t> itemPos;
  bool aggregateQuery = false;
  std::string oneGroupCondition;  // HAVING without GROUP BY

  std::string From() {
    std::string sql;
    for (const auto& ref : select.from) sql += (sql.empty() ? "" : ", ") + t.TranslateFrom(*ref, scope);
    return sql;
  }

  // Translates `e`, collecting the columns it uses outside aggregates.
  Value Collect(const Expr& e, std::vector<std::pair<std::string, std::string>>& bare) {
    scope.bareColumns = &bare;
    scope.sawAggregate = false;
    Value v = t.Translate(e, scope);
    scope.bareColumns = nullptr;
    return v;
  }

  void ReadItems() {
    for (const SelectItem& item : select.items) {
      if (!item.expr) {
        ExpandStar(item);
        continue;
      }
      items.push_back(Collect(*item.expr, itemBare.emplace_back()));
      itemAliases.push_back(item.alias);
      itemPos.push_back(item.pos);
      aggregateQuery = aggregateQuery || scope.sawAggregate;
    }
  }

  void ExpandStar(const SelectItem& item) {
    bool any = false;
    for (const Source& s : scope.sources) {
      if (!item.starQualifier.empty() && !SameText(s.name, item.starQualifier)) continue;
      any = true;
      for (const SourceColumn& c : s.columns) {
        Value v = ColumnValue(s, c);
        itemBare.push_back({{s.name + "." + c.name, v.sql}});
        items.push_back(std::move(v));
        itemAliases.emplace_back();
        itemPos.push_back(item.pos);
      }
    }
    // Access: "Query input must contain at least one table or query".
    if (scope.sources.empty() && item.starQualifier.empty())
      t.Fail(item.pos, "* needs a FROM clause: a statement without tables has no columns to select");
    if (!any) t.Fail(item.pos, "Unknown table or alias '" + item.starQualifier + "' in " + item.starQualifier + ".*");
  }

  QueryOut Finish(const std::string& body, bool unionMember);
  void AddPivotColumns(const Crosstab& crosstab, const std::string& body);
  std::string Having();
  std::vector<OrderKey> OrderKeys(bool byAlias);
  std::string DistinctRowGroup() const;
  std::string ItemColumns(const std::string& qualifier) const;
  std::string Top(const std::string& ranked, bool unionMember) const;
  static std::string RankColumns(const std::vector<OrderKey>& keys);
  std::string TopWithTies(const std::string& itemSql, const std::string& tail, const std::vector<OrderKey>& keys,
                          bool unionMember) const;
  void CheckTop() const;

  // Every column outside an aggregate must be grouped (Access refuses what
  // SQLite would answer with the value of an arbitrary row).
  void CheckGrouped(const Value& v, const std::vector<std::pair<std::string, std::string>>& bare, size_t pos) {
    if (groupSql.count(v.sql) != 0) return;
    for (const auto& [name, sql] : bare) {
      if (groupSql.count(sql) == 0) {
        t.Fail(pos, "The query does not include the specified expression '" + name +
                        "' as part of an aggregate function or in GROUP BY");
      }
    }
  }
};

QueryOut Translator::TranslateSelect(const Select& select, const std::vector<OrderItem>* orderBy, const Scope* outer,
                                     bool unionMember, const Crosstab* crosstab) {
  SelectBuilder b{*this, select, orderBy, Scope{}, {}, {}, {}, {}, {}, false, {}};
  b.scope.outer = outer;
  const std::string from = b.From();
  b.scope.select = &select;
  b.scope.resolving.assign(select.items.size(), false);
  std::string where;
  if (select.where) {
    b.scope.sawAggregate = false;
    const Value w = Translate(*select.where, b.scope);
    if (b.scope.sawAggregate) Fail(select.where->pos, "An aggregate function cannot stand in the WHERE clause");
    where = " WHERE " + w.sql;
  }
  std::string group;
  for (const ExprPtr& g : select.groupBy) {
    const Value v = Translate(*g, b.scope);
    b.groupSql.insert(v.sql);
    group += (group.empty() ? " GROUP BY " : ", ") + ConstantKey(KeyOf(v));
  }
  b.ReadItems();
  if (crosstab != nullptr) {
    if (select.groupBy.empty()) Fail(crosstab->pos, "A crosstab query needs GROUP BY for its row headings");
    b.AddPivotColumns(*crosstab, " FROM " + from + where);
    // Access shows the rows sorted by their headings.
    std::vector<OrderItem> byHeadings;
    if (orderBy == nullptr || orderBy->empty()) {
      for (size_t k = 0; k < select.items.size(); ++k) {
        auto position = std::make_unique<Expr>();
        position->type = ExprType::kNumber;
        position->text = std::to_string(k + 1);
        position->number = static_cast<double>(k + 1);
        byHeadings.push_back(OrderItem{std::move(position), false});
      }
      b.orderBy = &byHeadings;
    }
    return b.Finish(" FROM " + from + where + group, unionMember);
  }
  // SELECT without FROM: expressions alone, one row.
  return b.Finish((from.empty() ? "" : " FROM " + from) + where + group, unionMember);
}

// One column per pivot value: the TRANSFORM aggregate over the group's rows
// with that value, Null where there are none. The values are those listed
// after IN, or those the rows have, sorted.
void SelectBuilder::AddPivotColumns(const Crosstab& crosstab, const std::string& body) {
  scope.sawAggregate = false;
  const Value pivot = t.Translate(*crosstab.pivot, scope);
  if (scope.sawAggregate) t.Fail(crosstab.pivot->pos, "An aggregate function cannot stand in PIVOT");
  const std::string collate = IsText(pivot.kind) ? " COLLATE access" : "";
  std::vector<std::pair<Value, std::string>> values;  // the value and its column's name
  if (!crosstab.in.empty()) {
    for (const ExprPtr& e : crosstab.in) {
      Value v = t.Translate(*e, scope);
      std::string name = e->type == ExprType::kString || e->type == ExprType::kNumber ? e->text : "";
      if (name.empty()) {
        for (const auto& [text, found] : t.schema_.ValuesOf(t.WithClause() + "SELECT NULL, " + t.AsText(v)))
          name = found;
      }
      values.emplace_back(std::move(v), name);
    }
  } else {
    const std::string sql = t.WithClause() + "SELECT DISTINCT " + t.AsResult(pivot) + collate + ", " + t.AsText(pivot) +
                            body + " ORDER BY " + t.AsValue(pivot) + collate;
    for (const auto& [literal, text] : t.schema_.ValuesOf(sql)) {
      Value v = Computed(literal, literal == "NULL" ? Kind::kNull : pivot.kind);
      values.emplace_back(std::move(v), literal == "NULL" ? "<>" : text);
    }
  }
  for (auto& [value, name] : values) {
    const std::string condition = value.kind == Kind::kNull ? "(" + t.AsValue(pivot) + " IS NULL)"
                                                            : t.Comparison("=", pivot, value, crosstab.pos).sql;
    scope.aggregateFilter = condition;
    Value cell = Collect(*crosstab.value, itemBare.emplace_back());
    scope.aggregateFilter.clear();
    if (!scope.sawAggregate) t.Fail(crosstab.value->pos, "TRANSFORM needs an aggregate function");
    cell.sql = "(CASE WHEN COUNT(*) FILTER (WHERE " + condition + ") = 0 THEN NULL ELSE " + cell.sql + " END)";
    cell.field.reset();
    cell.columnName.clear();
    items.push_back(std::move(cell));
    itemAliases.push_back(name.empty() ? "<>" : name);
    itemPos.push_back(crosstab.value->pos);
  }
  aggregateQuery = true;
}

std::string SelectBuilder::Having() {
  if (!select.having) return "";
  std::vector<std::pair<std::string, std::string>> bare;
  const Value v = Collect(*select.having, bare);
  aggregateQuery = true;
  CheckGrouped(v, bare, select.having->pos);
  if (select.groupBy.empty()) {
    // Without GROUP BY the rows are one group, also where no item is an
    // aggregate: the condition is a column of that one row, filtered outside.
    oneGroupCondition = v.sql;
    return "";
  }
  return " HAVING " + v.sql;
}

// The ORDER BY keys; with DISTINCT each must be an item, named by its alias.
std::vector<OrderKey> SelectBuilder::OrderKeys(bool byAlias) {
  std::vector<OrderKey> keys;
  if (orderBy == nullptr) return keys;
  for (const OrderItem& item : *orderBy) {
    if (const auto position = OrderPosition(*item.expr)) {
      if (*position < 1 || *position > items.size()) {
        t.Fail(item.expr->pos, OrderPositionProblem(*position, items.size()));
      }
      const Value& v = items[*position - 1];
      keys.push_back(
          {byAlias ? ItemAlias(*position - 1) : OrderValue(v), CollationOf(v.kind), item.descending, byAlias});
      continue;
    }
    std::vector<std::pair<std::string, std::string>> bare;
    const Value v = Collect(*item.expr, bare);
    if (aggregateQuery) CheckGrouped(v, bare, item.expr->pos);
    std::string key;
    if (byAlias) {
      for (size_t k = 0; k < items.size() && key.empty(); ++k) {
        if (items[k].sql == v.sql) key = ItemAlias(k);
      }
      if (key.empty())
        t.Fail(item.expr->pos, "ORDER BY clause conflicts with DISTINCT: the expression is not selected");
    } else {
      key = ConstantKey(OrderValue(v));
    }
    keys.push_back({key, CollationOf(v.kind), item.descending, byAlias});
  }
  return keys;
}

// DISTINCTROW drops rows that come from the same records of the tables
// whose columns are selected; with columns of every table it does nothing.
std::string SelectBuilder::DistinctRowGroup() const {
  if (!select.distinctRow || aggregateQuery || !select.groupBy.empty()) return "";
  std::vector<std::string> used;
  for (const auto& bare : itemBare) {
    for (const auto& [name, sql] : bare) {
      const std::string alias = sql.substr(0, sql.find("\".\"") + 1);
      if (alias.rfind("\"t", 0) == 0 && std::find(used.begin(), used.end(), alias) == used.end()) {
        used.push_back(alias);
      }
    }
  }
  size_t tables = 0;
  for (const Source& s : scope.sources) tables += s.sqlAlias.rfind("\"t", 0) == 0 ? 1 : 0;
  if (used.empty() || used.size() >= tables) return "";
  std::string group;
  for (const std::string& alias : used) group += (group.empty() ? " GROUP BY " : ", ") + alias + ".rowid";
  return group;
}

std::string SelectBuilder::ItemColumns(const std::string& qualifier) const {
  std::string columns;
  for (size_t k = 0; k < items.size(); ++k) columns += (k == 0 ? "" : ", ") + qualifier + ItemAlias(k);
  return columns;
}

// TOP n PERCENT keeps the rows ranked up to n percent of the rows by the
// ORDER BY keys, ties included, as Access does; without keys the first
// ones. The ranks are numbered inside `ranked` (whose items end with
// "_rank", "_row" and "_count" columns) and filtered outside.
std::string SelectBuilder::Top(const std::string& ranked, bool unionMember) const {
  const std::string condition = "(\"_rank\" - 1) * 100.0 < \"_count\" * " + NumberLiteral(select.top.count);
  return "SELECT " + ItemColumns("") + " FROM (" + ranked + ") WHERE " + condition +
         (unionMember ? "" : " ORDER BY \"_row\"");
}

std::string SelectBuilder::RankColumns(const std::vector<OrderKey>& keys) {
  std::string order;
  for (const OrderKey& key : keys) order += (order.empty() ? "ORDER BY " : ", ") + OrderSql(key, key.value);
  const std::string rank = keys.empty() ? "ROW_NUMBER() OVER ()" : "RANK() OVER (" + order + ")";
  return rank + " AS \"_rank\", ROW_NUMBER() OVER (" + order + ") AS \"_row\", COUNT(*) OVER () AS \"_count\"";
}

// TOP n with ORDER BY keeps the first n rows and every row tied with the
// n-th on the keys, as Access does. The n-th row's keys come from ORDER BY
// ... LIMIT 1 OFFSET n - 1 (SQLite keeps only n rows while it sorts); the
// rows kept are those that do not sort after it, all of them where there
// are fewer than n. No row is ranked or counted.
std::string SelectBuilder::TopWithTies(const std::string& itemSql, const std::string& tail,
                                       const std::vector<OrderKey>& keys, bool unionMember) const {
  // The key columns of the rows: the items' aliases with DISTINCT, else
  // "_k1", "_k2", ... beside the items.
  std::vector<std::string> columns;
  std::string keySql;
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].byAlias) {
      columns.push_back(keys[k].value);
      continue;
    }
    columns.push_back("\"_k" + std::to_string(k + 1) + "\"");
    keySql += ", " + keys[k].value + " AS " + columns.back();
  }
  const bool distinct = select.distinct;
  const std::string rows = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + itemSql + keySql + tail;
  std::string nthColumns;
  std::string nthOrder;
  std::string order;
  for (size_t k = 0; k < keys.size(); ++k) {
    nthColumns += columns[k] + " AS \"_t" + std::to_string(k + 1) + "\", ";
    nthOrder += (k == 0 ? "" : ", ") + OrderSql(keys[k], columns[k]);
    order += (k == 0 ? " ORDER BY " : ", ") + OrderSql(keys[k], "\"_r\"." + columns[k]);
  }
  const std::string nth = "SELECT " + nthColumns + "1 AS \"_found\" FROM (" + rows + ") ORDER BY " + nthOrder +
                          " LIMIT 1 OFFSET " + std::to_string(static_cast<int64_t>(select.top.count) - 1);
  // Not after the n-th row: before it on the first key, or equal there and
  // not after it on the rest. Nulls sort first, last with DESC.
  std::string notAfter;
  for (size_t k = keys.size(); k-- > 0;) {
    const std::string a = Collated(keys[k], "\"_r\"." + columns[k]);
    const std::string b = "\"_n\".\"_t" + std::to_string(k + 1) + "\"";
    const std::string before = keys[k].descending ? a + " IS NOT NULL AND " + b + " IS NULL OR " + a + " > " + b
                                                  : a + " IS NULL AND " + b + " IS NOT NULL OR " + a + " < " + b;
    const std::string same = a + " IS " + b;
    notAfter = "(" + before + " OR " + same + (notAfter.empty() ? "" : " AND " + notAfter) + ")";
  }
  return "SELECT " + ItemColumns("\"_r\".") + " FROM (" + rows + ") AS \"_r\" LEFT JOIN (" + nth +
         ") AS \"_n\" ON 1 WHERE \"_n\".\"_found\" IS NULL OR " + notAfter + (unionMember ? "" : order);
}

void SelectBuilder::CheckTop() const {
  const double n = select.top.count;
  // The range first: a count past int64's range must not reach the cast.
  const bool inRange = n > 0 && n <= 1e15;
  if (!inRange || (select.top.percent ? n > 100 : n != static_cast<double>(static_cast<int64_t>(n)))) {
    t.Fail(select.top.pos, "TOP needs a whole number above 0, or a percentage above 0 up to 100");
  }
}

QueryOut SelectBuilder::Finish(const std::string& body, bool unionMember) {
  if (!select.groupBy.empty() || select.having) aggregateQuery = true;
  if (aggregateQuery) {
    for (size_t k = 0; k < items.size(); ++k) CheckGrouped(items[k], itemBare[k], itemPos[k]);
  }
  const std::string having = Having();
  if (select.hasTop) CheckTop();
  const bool distinct = select.distinct;
  const std::vector<OrderKey> keys = OrderKeys(distinct);
  QueryOut out;
  std::string itemSql;
  for (size_t k = 0; k < items.size(); ++k) {
    const Kind kind = items[k].kind;
    const char* collate = IsText(kind) ? " COLLATE access" : kind == Kind::kDecimal ? " COLLATE acc_decimal" : "";
    itemSql += (k == 0 ? "" : ", ") + t.AsResult(items[k]) + collate + " AS " + ItemAlias(k);
    out.columns.push_back(OutColumn{"", items[k].kind, items[k].field, items[k].columnName, items[k].qualifier});
  }
  NameColumns(out.columns, itemAliases);
  if (!oneGroupCondition.empty()) {
    std::string columns;
    for (size_t k = 0; k < items.size(); ++k) columns += (k == 0 ? "" : ", ") + ItemAlias(k);
    out.sql = "SELECT " + columns + " FROM (SELECT " + itemSql + ", (" + oneGroupCondition +
              ") AS \"_having\", COUNT(*) AS \"_rows\"" + body + ") WHERE \"_having\"";
    return out;
  }
  const std::string tail = body + DistinctRowGroup() + having;
  if (!select.hasTop) {
    out.sql = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + itemSql + tail;
    for (size_t k = 0; k < keys.size(); ++k)
      out.sql += (k == 0 ? " ORDER BY " : ", ") + OrderSql(keys[k], keys[k].value);
  } else if (select.top.percent) {
    // The share of the rows needs their count.
    out.sql =
        distinct ? Top("SELECT *, " + RankColumns(keys) + " FROM (SELECT DISTINCT " + itemSql + tail + ")", unionMember)
                 : Top("SELECT " + itemSql + ", " + RankColumns(keys) + tail, unionMember);
  } else if (keys.empty()) {
    // The first n rows: SQLite stops reading after them. A UNION's member
    // takes no LIMIT of its own.
    out.sql = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + itemSql + tail + " LIMIT " +
              std::to_string(static_cast<int64_t>(select.top.count));
    if (unionMember) out.sql = "SELECT " + ItemColumns("") + " FROM (" + out.sql + ")";
  } else {
    out.sql = TopWithTies(itemSql, tail, keys, unionMember);
  }
  return out;
}

}  // namespace tablorn::engine::detail
