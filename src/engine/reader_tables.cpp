// The SQLite virtual tables over the tables of an Access file.
#include "engine/reader_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "access/row_cursor.h"
#include "engine/column_types.h"
#include "engine/key_store.h"
#include "engine/lookup_index.h"
#include "engine/reader_cell.h"
#include "engine/sqlite_handle.h"
#include "engine/translator.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

constexpr const char* kModuleName = "access_table";
// Reading a row into a lookup index costs about this many full-scan rows.
constexpr double kIndexRowCost = 3.0;

// A condition of the statement on one number column with a constant
// value, which the scan applies before SQLite sees a row: the rows of a
// lookup index are read and kept only where they pass. SQLite checks the
// condition again, so a row may pass here that fails there, never the
// reverse.
struct ScanFilter {
  int column;
  unsigned char op;  // SQLITE_INDEX_CONSTRAINT_EQ, _GT, _LE, _LT or _GE
  Cell value;        // an integer or a real
  bool operator==(const ScanFilter& o) const {
    return column == o.column && op == o.op && value.type == o.value.type && value.integer == o.value.integer &&
           (value.real == o.value.real || (value.real != value.real && o.value.real != o.value.real));
  }
};

struct Table : sqlite3_vtab {
  ReaderTables* owner = nullptr;
  const access::TableDef* def = nullptr;
  struct Index {
    int column;
    uint64_t used;
    std::vector<ScanFilter> filters;
    std::unique_ptr<LookupIndex> index;
  };
  std::vector<Index> indexes;  // lookup indexes built for this table
};

struct Cursor : sqlite3_vtab_cursor {
  std::optional<access::RowCursor> rows;  // full scan
  std::vector<ScanFilter> filters;        // full scan: the conditions it applies
  std::unique_ptr<LookupCursor> lookup;   // lookup by key
  const LookupIndex* lookupIndex = nullptr;
  std::vector<int> slotOf;  // lookup: a column's cell in the record, or -1
  std::vector<Cell> cells;
  std::string scratch;
  // Full scan: the column read last on this row and its cell. SQLite asks
  // twice for a column it groups by and also shows (the grouping term and
  // the result column are two values to it); the second ask decodes nothing.
  int lastColumn = -1;
  Cell lastCell;
  int64_t rowid = 0;
  bool eof = true;
};

Table& TableOf(sqlite3_vtab_cursor* cursor) { return *static_cast<Table*>(cursor->pVtab); }

bool Uses(uint64_t used, size_t column) { return (used & (uint64_t{1} << std::min<size_t>(column, 63))) != 0; }

bool IsTextKind(access::ColumnKind kind) { return ColumnTypeOf(kind).storage == SqliteType::kText; }

bool IsNumberKind(access::ColumnKind kind) {
  const SqliteType storage = ColumnTypeOf(kind).storage;
  return storage == SqliteType::kInteger || storage == SqliteType::kReal;
}

bool IsFilterOp(unsigned char op) {
  return op == SQLITE_INDEX_CONSTRAINT_EQ || op == SQLITE_INDEX_CONSTRAINT_GT || op == SQLITE_INDEX_CONSTRAINT_LE ||
         op == SQLITE_INDEX_CONSTRAINT_LT || op == SQLITE_INDEX_CONSTRAINT_GE;
}

// An integer against a real as SQLite compares them: exactly.
int CompareIntReal(int64_t i, double r) {
  if (r < -9223372036854775808.0) return 1;
  if (r >= 9223372036854775808.0) return -1;
  const auto truncated = static_cast<int64_t>(r);
  if (i != truncated) return i < truncated ? -1 : 1;
  const auto wide = static_cast<double>(i);
  return wide < r ? -1 : wide > r ? 1 : 0;
}

// Whether the cell may pass the filter: NULL never does (a comparison with
// NULL is not true); a cell that is no number is left to SQLite.
bool MayPass(const Cell& cell, const ScanFilter& f) {
  int order = 0;
  if (cell.type == Cell::Type::kNull || (cell.type == Cell::Type::kReal && std::isnan(cell.real))) return false;
  if (cell.type == Cell::Type::kInteger) {
    order = f.value.type == Cell::Type::kInteger ? (cell.integer < f.value.integer   ? -1
                                                    : cell.integer > f.value.integer ? 1
                                                                                     : 0)
                                                 : CompareIntReal(cell.integer, f.value.real);
  } else if (cell.type == Cell::Type::kReal) {
    order = f.value.type == Cell::Type::kInteger ? -CompareIntReal(f.value.integer, cell.real)
            : cell.real < f.value.real           ? -1
            : cell.real > f.value.real           ? 1
                                                 : 0;
  } else {
    return true;
  }
  switch (f.op) {
    case SQLITE_INDEX_CONSTRAINT_EQ: return order == 0;
    case SQLITE_INDEX_CONSTRAINT_GT: return order > 0;
    case SQLITE_INDEX_CONSTRAINT_LE: return order <= 0;
    case SQLITE_INDEX_CONSTRAINT_LT: return order < 0;
    default: return order >= 0;
  }
}

bool PassesFilters(access::RowCursor& rows, const access::TableDef& def, const std::vector<ScanFilter>& filters,
                   std::string& scratch) {
  for (const ScanFilter& f : filters) {
    if (!MayPass(ReadCell(rows, def.columns[static_cast<size_t>(f.column)], f.column, scratch), f)) return false;
  }
  return true;
}

void ResultCell(sqlite3_context* ctx, const Cell& cell) {
  switch (cell.type) {
    case Cell::Type::kNull: sqlite3_result_null(ctx); break;
    case Cell::Type::kInteger: sqlite3_result_int64(ctx, cell.integer); break;
    case Cell::Type::kReal: sqlite3_result_double(ctx, cell.real); break;
    // An empty view may have no data pointer, which SQLite would take for
    // NULL.
    case Cell::Type::kText:
      sqlite3_result_text(ctx, cell.bytes.empty() ? "" : cell.bytes.data(), static_cast<int>(cell.bytes.size()),
                          SQLITE_TRANSIENT);
      break;
    case Cell::Type::kBlob:
      if (cell.bytes.empty()) {
        sqlite3_result_zeroblob(ctx, 0);
      } else {
        sqlite3_result_blob(ctx, cell.bytes.data(), static_cast<int>(cell.bytes.size()), SQLITE_TRANSIENT);
      }
      break;
  }
}

// Runs a method body; a failure becomes the table's error message.
template <typename F>
int Guarded(sqlite3_vtab* table, F&& body) {
  try {
    body();
    return SQLITE_OK;
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const std::exception& e) {
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", e.what());
    return SQLITE_ERROR;
  }
}

int Connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** error) {
  auto& owner = *static_cast<ReaderTables*>(aux);
  const size_t number = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : owner.tables.size();
  if (number >= owner.tables.size()) {
    *error = sqlite3_mprintf("no such Access table");
    return SQLITE_ERROR;
  }
  auto table = std::make_unique<Table>();
  table->owner = &owner;
  table->def = &owner.tables[number];
  std::string declaration = "CREATE TABLE x(";
  for (size_t k = 0; k < table->def->columns.size(); ++k) {
    const access::Column& c = table->def->columns[k];
    declaration += (k == 0 ? "" : ", ") + QuoteName(c.name) + " " + SqliteTypeName(ColumnTypeOf(c.kind).storage);
  }
  const int rc = sqlite3_declare_vtab(db, (declaration + ")").c_str());
  if (rc != SQLITE_OK) return rc;
  *out = table.release();
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* table) {
  delete static_cast<Table*>(table);
  return SQLITE_OK;
}

int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  auto& table = *static_cast<Table*>(vtab);
  const double rows = std::max<double>(1, table.def->rowCountHint);
  int equal = -1;
  for (int i = 0; i < info->nConstraint && equal < 0; ++i) {
    const auto& c = info->aConstraint[i];
    if (c.usable && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.iColumn >= 0 &&
        IsKeyKind(table.def->columns[static_cast<size_t>(c.iColumn)].kind)) {
      equal = i;
    }
  }
  int argument = 1;
  if (equal >= 0) {
    // Per lookup: one probe, plus this table's share of building the index,
    // spread over the rows of the largest other table (the likely outer).
    info->idxNum = 1 + info->aConstraint[equal].iColumn;
    info->aConstraintUsage[equal].argvIndex = argument++;
    info->estimatedCost = 1 + kIndexRowCost * rows / table.owner->LargestOther(table.def);
    info->estimatedRows = 4;
  } else {
    info->idxNum = 0;
    info->estimatedCost = rows;
    info->estimatedRows = static_cast<sqlite3_int64>(rows);
  }
  // Comparisons of number columns with a value known before the scan
  // starts (a constant, not another table's column) go into the scan: its
  // arguments after the key, listed in idxStr after the columns used.
  std::string filters;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (i == equal || !c.usable || c.iColumn < 0 || !IsFilterOp(c.op) ||
        !IsNumberKind(table.def->columns[static_cast<size_t>(c.iColumn)].kind)) {
      continue;
    }
    sqlite3_value* value = nullptr;
    if (sqlite3_vtab_rhs_value(info, i, &value) != SQLITE_OK || value == nullptr) continue;
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) continue;
    info->aConstraintUsage[i].argvIndex = argument++;
    filters += " " + std::to_string(c.iColumn) + ":" + std::to_string(c.op);
  }
  info->idxStr = sqlite3_mprintf("%llx%s", static_cast<unsigned long long>(info->colUsed), filters.c_str());
  info->needToFreeIdxStr = 1;
  return info->idxStr == nullptr ? SQLITE_NOMEM : SQLITE_OK;
}

// The lookup index on `column` holding the `used` columns, built on first
// use by reading the table once.
const LookupIndex& EnsureIndex(Table& table, int column, uint64_t used, const std::vector<ScanFilter>& filters) {
  for (const Table::Index& built : table.indexes) {
    if (built.column == column && built.used == used && built.filters == filters) return *built.index;
  }
  ReaderTables& owner = *table.owner;
  const auto& columns = table.def->columns;
  const access::ColumnKind kind = columns[static_cast<size_t>(column)].kind;
  using Form = LookupIndex::KeyForm;
  const Form form = access::ValueFormOf(kind) == access::ValueForm::kDecimal ? Form::kDecimal
                    : IsTextKind(kind)                                       ? Form::kText
                                                                             : Form::kNumber;
  auto index = std::make_unique<LookupIndex>(form, owner.MemoryLeft(), owner.keys);
  access::RowCursor rows(owner.database, *table.def, true);
  std::string record, scratch, keyScratch;
  const auto keyColumn = static_cast<size_t>(column);
  while (rows.Next()) {
    if (!PassesFilters(rows, *table.def, filters, scratch)) continue;
    // The key is read once, also where the record holds it.
    const Cell key = ReadCell(rows, columns[keyColumn], column, keyScratch);
    record.clear();
    for (size_t k = 0; k < columns.size(); ++k) {
      if (!Uses(used, k)) continue;
      AppendRecordCell(record, k == keyColumn ? key : ReadCell(rows, columns[k], static_cast<int>(k), scratch));
    }
    index->Add(key, static_cast<int64_t>(rows.RowNumber()), record);
  }
  index->Finish();
  owner.memoryIndexed += index->MemoryUsed();
  table.indexes.push_back({column, used, filters, std::move(index)});
  return *table.indexes.back().index;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  *out = new (std::nothrow) Cursor();
  return *out == nullptr ? SQLITE_NOMEM : SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
  delete static_cast<Cursor*>(cursor);
  return SQLITE_OK;
}

void Advance(Cursor& c, const access::TableDef& def) {
  if (c.rows) {
    c.lastColumn = -1;
    do {
      c.eof = !c.rows->Next();
    } while (!c.eof && !PassesFilters(*c.rows, def, c.filters, c.scratch));
    c.rowid = static_cast<int64_t>(c.rows->RowNumber());
    return;
  }
  c.eof = !c.lookup->Next();
  if (c.eof) return;
  c.rowid = c.lookup->RowId();
  ReadRecord(c.lookup->Record(), c.cells);
}

void StartLookup(Cursor& c, Table& table, int column, uint64_t used, const std::vector<ScanFilter>& filters,
                 sqlite3_value* key) {
  const LookupIndex& index = EnsureIndex(table, column, used, filters);
  if (!c.lookup || c.lookupIndex != &index) {
    c.lookup = std::make_unique<LookupCursor>(index);
    c.lookupIndex = &index;
    c.slotOf.assign(table.def->columns.size(), -1);
    int slot = 0;
    for (size_t k = 0; k < c.slotOf.size(); ++k) {
      if (Uses(used, k)) c.slotOf[k] = slot++;
    }
  }
  c.lookup->Seek(key);
}

// The filters idxStr lists (" column:op" after the columns used), with
// their values from argv after the key.
std::vector<ScanFilter> FiltersOf(const char* idxStr, int argc, sqlite3_value** argv, int first) {
  std::vector<ScanFilter> filters;
  const char* p = std::strchr(idxStr, ' ');
  for (int k = first; p != nullptr && k < argc; ++k) {
    char* end = nullptr;
    const auto column = static_cast<int>(std::strtol(p + 1, &end, 10));
    const auto op = static_cast<unsigned char>(std::strtoul(end + 1, &end, 10));
    p = std::strchr(end, ' ');
    Cell value;
    switch (sqlite3_value_type(argv[k])) {
      case SQLITE_INTEGER:
        value.type = Cell::Type::kInteger;
        value.integer = sqlite3_value_int64(argv[k]);
        break;
      case SQLITE_FLOAT:
        value.type = Cell::Type::kReal;
        value.real = sqlite3_value_double(argv[k]);
        break;
      default: continue;  // no longer a number: left to SQLite
    }
    filters.push_back({column, op, value});
  }
  return filters;
}

int Filter(sqlite3_vtab_cursor* cursor, int idxNum, const char* idxStr, int argc, sqlite3_value** argv) {
  auto& c = *static_cast<Cursor*>(cursor);
  Table& table = TableOf(cursor);
  return Guarded(&table, [&] {
    const bool lookup = idxNum != 0 && argc >= 1;
    std::vector<ScanFilter> filters = FiltersOf(idxStr, argc, argv, lookup ? 1 : 0);
    if (!lookup) {
      c.filters = std::move(filters);
      c.rows.emplace(table.owner->database, *table.def, true);
    } else {
      c.rows.reset();
      StartLookup(c, table, idxNum - 1, std::strtoull(idxStr, nullptr, 16), filters, argv[0]);
    }
    Advance(c, *table.def);
  });
}

int Next(sqlite3_vtab_cursor* cursor) {
  return Guarded(cursor->pVtab, [&] { Advance(*static_cast<Cursor*>(cursor), *TableOf(cursor).def); });
}

int Eof(sqlite3_vtab_cursor* cursor) { return static_cast<Cursor*>(cursor)->eof ? 1 : 0; }

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int column) {
  auto& c = *static_cast<Cursor*>(cursor);
  try {
    if (c.rows) {
      if (column != c.lastColumn) {
        const access::Column& def = TableOf(cursor).def->columns[static_cast<size_t>(column)];
        c.lastColumn = -1;  // until the read succeeds
        c.lastCell = ReadCell(*c.rows, def, column, c.scratch);
        c.lastColumn = column;
      }
      ResultCell(ctx, c.lastCell);
    } else {
      const int slot = c.slotOf[static_cast<size_t>(column)];
      ResultCell(ctx, slot < 0 ? Cell{} : c.cells[static_cast<size_t>(slot)]);
    }
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
  return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
  *rowid = static_cast<Cursor*>(cursor)->rowid;
  return SQLITE_OK;
}

const sqlite3_module kModule = {
    .iVersion = 0,
    .xCreate = Connect,
    .xConnect = Connect,
    .xBestIndex = BestIndex,
    .xDisconnect = Disconnect,
    .xDestroy = Disconnect,
    .xOpen = Open,
    .xClose = Close,
    .xFilter = Filter,
    .xNext = Next,
    .xEof = Eof,
    .xColumn = Column,
    .xRowid = RowId,
    .xUpdate = nullptr,
    .xBegin = nullptr,
    .xSync = nullptr,
    .xCommit = nullptr,
    .xRollback = nullptr,
    .xFindFunction = nullptr,
    .xRename = nullptr,
    .xSavepoint = nullptr,
    .xRelease = nullptr,
    .xRollbackTo = nullptr,
    .xShadowName = nullptr,
};

}  // namespace

ReaderTables::ReaderTables(const access::Database& db) : database(db.State()) {}

size_t ReaderTables::MemoryLeft() const { return memoryIndexed < memoryBudget ? memoryBudget - memoryIndexed : 0; }
ReaderTables::~ReaderTables() = default;

double ReaderTables::LargestOther(const access::TableDef* except) const {
  double largest = 0;
  for (const access::TableDef& t : tables) {
    if (&t != except) largest = std::max<double>(largest, t.rowCountHint);
  }
  // Alone in the statement: a table joined with itself.
  if (largest == 0 && except != nullptr) largest = except->rowCountHint;
  return std::max(largest, 1.0);
}

void RegisterReaderModule(sqlite3* db, ReaderTables& tables) {
  if (sqlite3_create_module_v2(db, kModuleName, &kModule, &tables, nullptr) != SQLITE_OK) {
    throw Error(std::string("Could not register the Access table module: ") + sqlite3_errmsg(db));
  }
}

std::string CreateReaderTable(sqlite3* db, ReaderTables& tables, access::TableDef table) {
  const std::string number = std::to_string(tables.tables.size());
  tables.tables.push_back(std::move(table));
  const std::string name = "access" + number;
  ExecSqlite(db, ("CREATE VIRTUAL TABLE temp.\"" + name + "\" USING " + kModuleName + "(" + number + ")").c_str());
  return name;
}

}  // namespace tablorn::engine::detail
