// The on-disk lookup indexes: folded keys, packed records and their SQLite tables.
#include "engine/key_store.h"

#include <cstring>

#include "engine/text_compare.h"
#include "engine/utf8.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

std::string TableName(int index) { return "k" + std::to_string(index); }

void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw Error(std::string("The built-in Access engine's temporary lookup table failed: ") + sqlite3_errmsg(db));
  }
}

template <typename T>
void AppendRaw(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

template <typename T>
T LoadRaw(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

void AppendFoldedKey(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    AppendCodePoint(out, LowerCase(NextCodePoint(text, i)));
  }
}

void AppendRecordCell(std::string& record, const Cell& cell) {
  record += static_cast<char>(cell.type);
  switch (cell.type) {
    case Cell::Type::kNull: break;
    case Cell::Type::kInteger: AppendRaw(record, cell.integer); break;
    case Cell::Type::kReal: AppendRaw(record, cell.real); break;
    case Cell::Type::kText:
    case Cell::Type::kBlob:
      AppendRaw(record, static_cast<uint32_t>(cell.bytes.size()));
      record.append(cell.bytes);
      break;
  }
}

void ReadRecord(std::string_view record, std::vector<Cell>& cells) {
  cells.clear();
  const char* p = record.data();
  const char* end = p + record.size();
  while (p < end) {
    Cell cell;
    cell.type = static_cast<Cell::Type>(*p++);
    if (cell.type == Cell::Type::kInteger) {
      cell.integer = LoadRaw<int64_t>(p);
      p += 8;
    } else if (cell.type == Cell::Type::kReal) {
      cell.real = LoadRaw<double>(p);
      p += 8;
    } else if (cell.type != Cell::Type::kNull) {
      const auto size = LoadRaw<uint32_t>(p);
      cell.bytes = std::string_view(p + 4, size);
      p += 4 + size;
    }
    cells.push_back(cell);
  }
}

void BindKey(sqlite3_stmt* stmt, int parameter, const Cell& key, std::string& folded) {
  switch (key.type) {
    case Cell::Type::kInteger: sqlite3_bind_int64(stmt, parameter, key.integer); break;
    case Cell::Type::kReal: sqlite3_bind_double(stmt, parameter, key.real); break;
    case Cell::Type::kText:
      folded.clear();
      AppendFoldedKey(key.bytes, folded);
      sqlite3_bind_text(stmt, parameter, folded.data(), static_cast<int>(folded.size()), SQLITE_STATIC);
      break;
    default: sqlite3_bind_null(stmt, parameter); break;
  }
}

KeyStore::KeyStore() : db_(OpenSqlite("")) {}

int KeyStore::Begin() {
  const int index = indexes_++;
  const std::string name = TableName(index);
  ExecSqlite(db_.get(), ("CREATE TABLE " + name + "(k, id INTEGER, r BLOB); BEGIN").c_str());
  insert_ = PrepareSqlite(db_.get(), "INSERT INTO " + name + " VALUES (?1, ?2, ?3)");
  return index;
}

void KeyStore::Add(const Cell& key, int64_t rowid, std::string_view record) {
  sqlite3_stmt* s = insert_.get();
  BindKey(s, 1, key, folded_);
  sqlite3_bind_int64(s, 2, rowid);
  sqlite3_bind_blob(s, 3, record.empty() ? "" : record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
  Check(db_.get(), sqlite3_step(s));
  sqlite3_reset(s);
}

void KeyStore::Finish(bool indexed) {
  insert_.reset();
  const std::string name = TableName(indexes_ - 1);
  ExecSqlite(db_.get(), indexed ? ("COMMIT; CREATE INDEX " + name + "_k ON " + name + "(k)").c_str() : "COMMIT");
}

KeyLookup::KeyLookup(const KeyStore& store, int index)
    : store_(store),
      equal_(PrepareSqlite(store.Db(), "SELECT id, r FROM " + TableName(index) + " WHERE k = ?1")),
      all_(PrepareSqlite(store.Db(), "SELECT id, r FROM " + TableName(index))),
      number_(PrepareSqlite(store.Db(), "SELECT id, r FROM " + TableName(index) + " WHERE rowid = ?1")) {}

void KeyLookup::SeekEqual(const Cell& key) {
  sqlite3_reset(equal_.get());
  sqlite3_reset(all_.get());
  current_ = equal_.get();
  BindKey(current_, 1, key, folded_);
}

void KeyLookup::SeekAll() {
  sqlite3_reset(equal_.get());
  sqlite3_reset(all_.get());
  current_ = all_.get();
}

void KeyLookup::SeekNumber(int64_t number) {
  sqlite3_reset(number_.get());
  current_ = number_.get();
  sqlite3_bind_int64(current_, 1, number);
}

bool KeyLookup::Next() {
  const int rc = sqlite3_step(current_);
  Check(store_.Db(), rc);
  return rc == SQLITE_ROW;
}

std::string_view KeyLookup::Record() const {
  const void* bytes = sqlite3_column_blob(current_, 1);
  return std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(current_, 1)));
}

}  // namespace tablorn::engine::detail
