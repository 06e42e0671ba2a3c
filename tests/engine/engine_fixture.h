#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/translate.h"
#include "format/regional_settings.h"
#include "support/temp_dir.h"

struct sqlite3;

namespace tablorn::engine::testing {

// Where the tables of a fixture live.
enum class Backend {
  kMemory,                   // loaded into an in-memory SQLite database (the translator alone)
  kAccessFile,               // written to an Access file by mkmdb, run by the engine's record source
  kAccessFileLookupsOnDisk,  // the same, with every lookup index in a temporary file
  kAccessFileKeysInMemory,   // rows of lookup indexes on disk, number keys mapped in memory (a tiny budget)
};

// Tables from a description in mkmdb's text format (#table lines, a header
// of Name:Type columns, TAB-separated rows, \N for NULL). In memory they
// are loaded into SQLite the way the engine holds Access values, with the
// Access functions registered; as a file every statement goes the whole
// way: reader, virtual tables, SQLite and the result set's field texts.
// Statements run with `regional` (in its code page's character set as the
// program's statements; in memory, where the translator alone reads them,
// the code page must be UTF-8).
class EngineFixture : public SchemaProvider {
 public:
  explicit EngineFixture(std::string_view description, Backend backend = Backend::kMemory,
                         RegionalSettings regional = {});
  ~EngineFixture() override;
  EngineFixture(const EngineFixture&) = delete;
  EngineFixture& operator=(const EngineFixture&) = delete;

  const TableSchema* FindTable(std::string_view name) const override;
  std::vector<std::pair<std::string, std::string>> ValuesOf(const std::string& sql) const override;

  // Each row's values joined by "|": Null, True/False, dates as yyyy-mm-dd
  // [hh:nn:ss], numbers as FloatToStr and IntToStr write them, texts as
  // they are. Columns: for a file, the fields' names, kinds and sizes.
  struct Result {
    std::vector<ResultColumn> columns;
    std::vector<std::string> rows;
  };
  // Translates and runs a statement, with values for its parameters;
  // throws tablorn::Error for a failure of either step.
  Result Run(std::string_view accessSql, const std::vector<ParameterValue>& parameters = {}) const;
  // The first value of the first row of "SELECT <expression> FROM One",
  // or the error message.
  std::string Evaluate(std::string_view expression) const;

 private:
  void AddTable(const std::string& name, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows);
  Result RunOnFile(std::string_view accessSql, const std::vector<ParameterValue>& parameters) const;

  RegionalSettings regional_;  // declared before db_, whose functions read it
  sqlite3* db_ = nullptr;
  std::vector<TableSchema> tables_;
  std::unique_ptr<test::TempDir> dir_;  // the Access file of kAccessFile
  std::string file_;
  size_t lookupMemory_ = 0;
};

const char* BackendName(Backend backend);

// The rows of a statement joined by ";", or "Error: " and the message.
std::string Outcome(const EngineFixture& db, const std::string& sql);

// Statements and the rows each must give, or {"Error: <message>"}.
using RowCases = std::vector<std::pair<const char*, std::vector<std::string>>>;
// Runs every case on the tables of `description`, in memory and from an
// Access file.
void ExpectRowsOnBothBackends(std::string_view description, const RowCases& cases);

}  // namespace tablorn::engine::testing
