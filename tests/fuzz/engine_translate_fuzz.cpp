// libFuzzer target: any statement text through the Access SQL translator.
// A statement either fails with tablorn::Error or translates to SQL that is
// then run in SQLite over a few rows of tables of the same schema, with the
// Access functions registered, so that they meet the arguments the fuzzer
// makes up. A budget of SQLite steps per input keeps self-joins from
// running for ever. An input that starts with byte 1 repeats a fragment:
// 1, a count byte, then prefix 2 fragment 2 suffix stands for the prefix,
// the fragment 1 + 64 * count times and the suffix, so that short inputs
// reach the long operator chains and deep nesting that limits must stop.
#include <sqlite3.h>

#include <strings.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/functions.h"
#include "engine/result_rows.h"
#include "engine/translate.h"
#include "ulib/error.h"

namespace {

using tablorn::access::ColumnKind;
using tablorn::engine::ColumnSchema;
using tablorn::engine::TableSchema;

class Schema : public tablorn::engine::SchemaProvider {
 public:
  Schema() {
    // clang-format off
    tables_.push_back(TableSchema{"Kunden", "Kunden",
                                  {ColumnSchema{"Id", ColumnKind::Long},
                                   ColumnSchema{"Name", ColumnKind::Text, 100},
                                   ColumnSchema{"Seit", ColumnKind::DateTime},
                                   ColumnSchema{"Aktiv", ColumnKind::Boolean},
                                   ColumnSchema{"Umsatz", ColumnKind::Currency}}});
    tables_.push_back(TableSchema{"Orders", "Orders",
                                  {ColumnSchema{"Nr", ColumnKind::Long},
                                   ColumnSchema{"KundeId", ColumnKind::Long},
                                   ColumnSchema{"Betrag", ColumnKind::Double},
                                   ColumnSchema{"Notiz", ColumnKind::Memo}}});
    // clang-format on
  }
  const TableSchema* FindTable(std::string_view name) const override {
    for (const TableSchema& t : tables_) {
      if (name.size() == t.name.size() && strncasecmp(name.data(), t.name.data(), name.size()) == 0) return &t;
    }
    return nullptr;
  }
  // A crosstab's pivot values, from the fuzzer's database.
  std::vector<std::pair<std::string, std::string>> ValuesOf(const std::string& sql) const override;

 private:
  std::vector<TableSchema> tables_;
};

// The program's default settings; the functions read them while the
// database lives, to the end of the process.
const tablorn::RegionalSettings& Regional() {
  static const tablorn::RegionalSettings regional;
  return regional;
}

int& StepsLeft() {
  static int left = 0;
  return left;
}

sqlite3* Database() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    tablorn::engine::RegisterAccessFunctions(d, Regional());
    sqlite3_exec(d,
                 "CREATE TABLE Kunden (Id INTEGER, Name TEXT, Seit REAL, Aktiv INTEGER, Umsatz INTEGER);"
                 "CREATE TABLE Orders (Nr INTEGER, KundeId INTEGER, Betrag REAL, Notiz TEXT);"
                 "INSERT INTO Kunden VALUES (1, 'M\xC3\xBCller', 43000.5, -1, 125000), (2, '', -700000, 0, NULL),"
                 " (3, NULL, NULL, NULL, -9223372036854775807);"
                 "INSERT INTO Orders VALUES (10, 1, 0, 'x'), (11, 3, 2.5e15, NULL);",
                 nullptr, nullptr, nullptr);
    // Called every 1,000 steps: a nonzero answer interrupts the statement.
    sqlite3_progress_handler(
        d, 1000, [](void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }, &StepsLeft());
    return d;
  }();
  return db;
}

std::vector<std::pair<std::string, std::string>> Schema::ValuesOf(const std::string& sql) const {
  StepsLeft() = 100;
  return tablorn::engine::detail::ValuesOfStatement(Database(), sql);
}

// The statement an input stands for (see the file's header).
std::string Statement(std::string_view input) {
  if (input.size() < 2 || input[0] != '\x01') return std::string(input);
  const size_t times = 1 + 64 * static_cast<unsigned char>(input[1]);
  input.remove_prefix(2);
  const size_t open = input.find('\x02');
  const size_t close = open == std::string_view::npos ? open : input.find('\x02', open + 1);
  if (close == std::string_view::npos) return std::string(input);
  const std::string_view fragment = input.substr(open + 1, close - open - 1);
  std::string sql(input.substr(0, open));
  sql.reserve(sql.size() + fragment.size() * times + input.size());
  for (size_t k = 0; k < times; ++k) sql += fragment;
  sql += input.substr(close + 1);
  return sql;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Schema schema;
  const std::string sql = Statement(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const tablorn::engine::Translation t = tablorn::engine::Translate(sql, schema, Regional());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(Database(), t.sql.data(), static_cast<int>(t.sql.size()), &stmt, nullptr);
    StepsLeft() = 100;  // 100,000 steps
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
  } catch (const tablorn::Error&) {
  }
  return 0;
}
