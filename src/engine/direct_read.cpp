// Bare reads of one table, streamed from the reader without SQLite.
#include "engine/direct_read.h"

#include "access/values.h"
#include "engine/text_compare.h"

namespace tablorn::engine::detail {
namespace {

bool PlainSelect(const Query& query) {
  if (query.selects.size() != 1 || !query.orderBy.empty()) return false;
  const Select& s = query.selects[0];
  return !s.distinct && !s.distinctRow && !(s.hasTop && s.top.percent) && !s.where && s.groupBy.empty() && !s.having &&
         s.from.size() == 1 && s.from[0]->kind == TableRef::Kind::kTable;
}

int ColumnIndex(const TableSchema& table, const std::string& name) {
  for (size_t k = 0; k < table.columns.size(); ++k) {
    if (SameText(table.columns[k].name, name)) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

std::optional<DirectRead> DirectReadOf(const Query& query, const TableSchema& table) {
  if (!PlainSelect(query)) return std::nullopt;
  DirectRead read;
  // The translation has checked the count: a whole number from 1 to 1e15.
  if (query.selects[0].hasTop) read.limit = static_cast<int64_t>(query.selects[0].top.count);
  std::vector<int>& columns = read.columns;
  const TableRef& from = *query.selects[0].from[0];
  const std::string& visible = from.alias.empty() ? from.name : from.alias;
  for (const SelectItem& item : query.selects[0].items) {
    if (!item.expr) {
      if (!item.starQualifier.empty() && !SameText(item.starQualifier, visible)) return std::nullopt;
      for (size_t k = 0; k < table.columns.size(); ++k) columns.push_back(static_cast<int>(k));
      continue;
    }
    const Expr& e = *item.expr;
    if (e.type != ExprType::kColumn || e.names.size() > 2) return std::nullopt;
    if (e.names.size() == 2 && !SameText(e.names[0], visible)) return std::nullopt;
    const int index = ColumnIndex(table, e.names.back());
    if (index < 0) return std::nullopt;
    columns.push_back(index);
  }
  return read;
}

DirectRows::DirectRows(const access::Database& database, const access::TableDef& table, DirectRead read,
                       std::vector<ResultColumn> results)
    : table_(table),
      rows_(database.State(), table, true),
      columns_(std::move(read.columns)),
      left_(read.limit),
      results_(std::move(results)) {}

bool DirectRows::Fill(ResultSet& set, SystemText& text, char decimalSeparator) {
  // After the last row TOP keeps, no further page is read.
  if (left_ == 0 || !rows_.Next()) return false;
  if (left_ > 0) --left_;
  set.BeginRow();
  for (size_t k = 0; k < columns_.size(); ++k) {
    const int c = columns_[k];
    const access::Column& column = table_.columns[static_cast<size_t>(c)];
    Cell cell;
    // A Decimal passed through: its own digits rather than a double's.
    if (results_[k].decimalScale >= 0 && !rows_.IsNull(c)) {
      scratch_.clear();
      access::AppendDecimalText(scratch_, rows_.AsDecimal(c));
      cell = Cell{Cell::Type::kText, 0, 0, scratch_};
    } else {
      cell = ReadCell(rows_, column, c, scratch_);
    }
    StoreCell(set, static_cast<int>(k), results_[k], cell, text, decimalSeparator);
  }
  set.EndRow();
  return true;
}

}  // namespace tablorn::engine::detail
