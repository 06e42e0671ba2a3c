// Building result rows from SQLite values in the kinds of the result columns.
#include "engine/result_rows.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/field_names.h"
#include "engine/sqlite_handle.h"
#include "engine/translator.h"
#include "engine/value_text.h"
#include "format/number_text.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

template <typename T>
void Store(char* slot, T value) {
  std::memcpy(slot, &value, sizeof value);
}

double RealOf(const Cell& cell, char decimalSeparator) {
  switch (cell.type) {
    case Cell::Type::kInteger: return static_cast<double>(cell.integer);
    case Cell::Type::kReal: return cell.real;
    case Cell::Type::kText: return ParseNumberText(cell.bytes, decimalSeparator).value_or(0);
    default: return 0;
  }
}

// A whole number of the kind's range; reals round half to even, as
// Access's conversions do.
int64_t WholeOf(const Cell& cell, const ResultColumn& column, int64_t low, int64_t high, char decimalSeparator) {
  double value = 0;
  if (cell.type == Cell::Type::kInteger) {
    if (cell.integer >= low && cell.integer <= high) return cell.integer;
    value = static_cast<double>(cell.integer);
  } else {
    value = std::nearbyint(RealOf(cell, decimalSeparator));
    // high + 1 is a power of two, exact as a double (INT64_MAX is not).
    if (value >= static_cast<double>(low) && value < static_cast<double>(high / 2 + 1) * 2) {
      return static_cast<int64_t>(value);
    }
  }
  throw Error("Overflow: the value " + FloatToStr(value, decimalSeparator) + " of column '" + column.name +
              "' does not fit its type " + std::string(FieldTypeName(column.type)) + ".");
}

void AppendDecimal(std::string& out, double value, int scale) {
  char buffer[400];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value, std::chars_format::fixed, scale);
  out.append(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

void AppendText(std::string& out, const ResultColumn& column, const Cell& cell, SystemText& text,
                char decimalSeparator) {
  switch (cell.type) {
    case Cell::Type::kText: {
      std::string_view bytes = cell.bytes;
      if (column.type == ftString || column.type == ftFixedChar) bytes = bytes.substr(0, bytes.find('\0'));
      text.AppendToSystem(bytes, out);
      break;
    }
    case Cell::Type::kBlob: out.append(cell.bytes); break;
    case Cell::Type::kInteger: AppendIntToStr(out, cell.integer); break;
    case Cell::Type::kReal:
      if (column.decimalScale >= 0) {
        AppendDecimal(out, cell.real, column.decimalScale);
      } else {
        AppendNumberText(out, cell.real, decimalSeparator);
      }
      break;
    case Cell::Type::kNull: break;
  }
}

}  // namespace

void DescribeFields(ResultSet& set, const std::vector<ResultColumn>& columns, SystemText& text, TextMode names) {
  FieldNames unique(names);
  for (size_t k = 0; k < columns.size(); ++k) {
    std::string name;
    text.AppendToSystem(columns[k].name, name);
    name = unique.Unique(name);
    const auto number = static_cast<int32_t>(k + 1);
    set.AddField(columns[k].currency ? Field::ExactCurrency(name, number)
                                     : Field(name, number, columns[k].type, columns[k].size));
  }
  set.FixLayout();
}

void StoreCell(ResultSet& set, int index, const ResultColumn& column, const Cell& cell, SystemText& text,
               char decimalSeparator) {
  if (set.IsVariable(index)) {
    set.SetState(index, cell.type == Cell::Type::kNull ? ValueState::kNull : ValueState::kValue);
    AppendText(set.VariableData(), column, cell, text, decimalSeparator);
    set.EndVariable(index);
    return;
  }
  if (cell.type == Cell::Type::kNull) {
    set.SetState(index, ValueState::kNull);
    return;
  }
  set.SetState(index, ValueState::kValue);
  char* slot = set.FixedSlot(index);
  const char d = decimalSeparator;
  if (column.currency) {
    if (cell.type == Cell::Type::kInteger) {
      Store(slot, cell.integer);
    } else {
      const double v = std::nearbyint(RealOf(cell, d) * 10000.0);
      if (!(std::fabs(v) < 9223372036854775807.0)) {
        throw Error("Overflow: a value of column '" + column.name + "' does not fit Currency.");
      }
      Store(slot, static_cast<int64_t>(v));
    }
    return;
  }
  switch (column.type) {
    case ftBoolean: slot[0] = RealOf(cell, d) != 0 ? 1 : 0; break;
    case ftSmallint: Store(slot, static_cast<int16_t>(WholeOf(cell, column, INT16_MIN, INT16_MAX, d))); break;
    case ftWord: Store(slot, static_cast<uint16_t>(WholeOf(cell, column, 0, UINT16_MAX, d))); break;
    case ftInteger:
    case ftAutoInc: Store(slot, static_cast<int32_t>(WholeOf(cell, column, INT32_MIN, INT32_MAX, d))); break;
    case ftLargeint: Store(slot, WholeOf(cell, column, INT64_MIN, INT64_MAX, d)); break;
    default: Store(slot, RealOf(cell, d)); break;  // reals, currency, dates and times
  }
}

std::vector<std::pair<std::string, std::string>> ValuesOfStatement(sqlite3* db, const std::string& sql) {
  SqliteStmt stmt;
  try {
    stmt = PrepareSqlite(db, sql);
  } catch (const Error&) {
    throw Error("The built-in Access engine cannot find the pivot values: its translation is faulty");
  }
  std::vector<std::pair<std::string, std::string>> rows;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const Cell cell = CellOf(stmt.get(), 0);
    std::string literal = "NULL";
    if (cell.type == Cell::Type::kInteger) literal = std::to_string(cell.integer);
    if (cell.type == Cell::Type::kReal) literal = NumberLiteral(cell.real);
    if (cell.type == Cell::Type::kText) literal = QuoteText(cell.bytes);
    if (cell.type == Cell::Type::kBlob) throw Error("A crosstab cannot pivot on binary values");
    const Cell name = CellOf(stmt.get(), 1);
    rows.emplace_back(std::move(literal), std::string(name.type == Cell::Type::kText ? name.bytes : ""));
  }
  if (rc != SQLITE_DONE) throw Error(sqlite3_errmsg(db));
  return rows;
}

Cell CellOf(sqlite3_stmt* stmt, int column) {
  Cell cell;
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      cell.type = Cell::Type::kInteger;
      cell.integer = sqlite3_column_int64(stmt, column);
      break;
    case SQLITE_FLOAT:
      cell.type = Cell::Type::kReal;
      cell.real = sqlite3_column_double(stmt, column);
      break;
    case SQLITE_TEXT: {
      cell.type = Cell::Type::kText;
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      cell.bytes = std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      break;
    }
    case SQLITE_BLOB: {
      cell.type = Cell::Type::kBlob;
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      cell.bytes = std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      break;
    }
    default: break;
  }
  return cell;
}

}  // namespace tablorn::engine::detail
