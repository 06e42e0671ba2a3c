// The SQLite virtual tables over the tables of an Access file.
#include "engine/reader_tables.h"

#include <algorithm>
#include <cstdlib>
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

struct Table : sqlite3_vtab {
  ReaderTables* owner = nullptr;
  const access::TableDef* def = nullptr;
  struct Index {
    int column;
    uint64_t used;
    std::unique_ptr<LookupIndex> index;
  };
  std::vector<Index> indexes;  // lookup indexes built for this table
};

struct Cursor : sqlite3_vtab_cursor {
  std::optional<access::RowCursor> rows;  // full scan
  std::unique_ptr<LookupCursor> lookup;   // lookup by key
  const LookupIndex* lookupIndex = nullptr;
  std::vector<int> slotOf;  // lookup: a column's cell in the record, or -1
  std::vector<Cell> cells;
  std::string scratch;
  int64_t rowid = 0;
  bool eof = true;
};

Table& TableOf(sqlite3_vtab_cursor* cursor) { return *static_cast<Table*>(cursor->pVtab); }

bool Uses(uint64_t used, size_t column) { return (used & (uint64_t{1} << std::min<size_t>(column, 63))) != 0; }

bool IsTextKind(access::ColumnKind kind) { return ColumnTypeOf(kind).storage == SqliteType::kText; }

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
  if (equal >= 0) {
    // Per lookup: one probe, plus this table's share of building the index,
    // spread over the rows of the largest other table (the likely outer).
    info->idxNum = 1 + info->aConstraint[equal].iColumn;
    info->aConstraintUsage[equal].argvIndex = 1;
    info->estimatedCost = 1 + kIndexRowCost * rows / table.owner->LargestOther(table.def);
    info->estimatedRows = 4;
  } else {
    info->idxNum = 0;
    info->estimatedCost = rows;
    info->estimatedRows = static_cast<sqlite3_int64>(rows);
  }
  info->idxStr = sqlite3_mprintf("%llx", static_cast<unsigned long long>(info->colUsed));
  info->needToFreeIdxStr = 1;
  return info->idxStr == nullptr ? SQLITE_NOMEM : SQLITE_OK;
}

// The lookup index on `column` holding the `used` columns, built on first
// use by reading the table once.
const LookupIndex& EnsureIndex(Table& table, int column, uint64_t used) {
  for (const Table::Index& built : table.indexes) {
    if (built.column == column && built.used == used) return *built.index;
  }
  ReaderTables& owner = *table.owner;
  const auto& columns = table.def->columns;
  const bool textKey = IsTextKind(columns[static_cast<size_t>(column)].kind);
  auto index = std::make_unique<LookupIndex>(textKey, owner.MemoryLeft(), owner.keys);
  access::RowCursor rows(owner.database, *table.def, true);
  std::string record, scratch, keyScratch;
  const auto keyColumn = static_cast<size_t>(column);
  while (rows.Next()) {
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
  table.indexes.push_back({column, used, std::move(index)});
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

void Advance(Cursor& c) {
  if (c.rows) {
    c.eof = !c.rows->Next();
    c.rowid = static_cast<int64_t>(c.rows->RowNumber());
    return;
  }
  c.eof = !c.lookup->Next();
  if (c.eof) return;
  c.rowid = c.lookup->RowId();
  ReadRecord(c.lookup->Record(), c.cells);
}

void StartLookup(Cursor& c, Table& table, int column, uint64_t used, sqlite3_value* key) {
  const LookupIndex& index = EnsureIndex(table, column, used);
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

int Filter(sqlite3_vtab_cursor* cursor, int idxNum, const char* idxStr, int argc, sqlite3_value** argv) {
  auto& c = *static_cast<Cursor*>(cursor);
  Table& table = TableOf(cursor);
  return Guarded(&table, [&] {
    if (idxNum == 0 || argc < 1) {
      c.rows.emplace(table.owner->database, *table.def, true);
    } else {
      c.rows.reset();
      StartLookup(c, table, idxNum - 1, std::strtoull(idxStr, nullptr, 16), argv[0]);
    }
    Advance(c);
  });
}

int Next(sqlite3_vtab_cursor* cursor) {
  return Guarded(cursor->pVtab, [&] { Advance(*static_cast<Cursor*>(cursor)); });
}

int Eof(sqlite3_vtab_cursor* cursor) { return static_cast<Cursor*>(cursor)->eof ? 1 : 0; }

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int column) {
  auto& c = *static_cast<Cursor*>(cursor);
  try {
    if (c.rows) {
      const access::Column& def = TableOf(cursor).def->columns[static_cast<size_t>(column)];
      ResultCell(ctx, ReadCell(*c.rows, def, column, c.scratch));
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
