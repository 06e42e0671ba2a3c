#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/translate.h"

struct sqlite3;

namespace tablorn::engine::testing {

// Tables from a description in mkmdb's text format (#table lines, a header
// of Name:Type columns, TAB-separated rows, \N for NULL) loaded into an
// in-memory SQLite database the way the engine holds Access values, with
// the Access functions registered. The same descriptions can be written to
// Access files with mkmdb.
class EngineFixture : public SchemaProvider {
 public:
  explicit EngineFixture(std::string_view description);
  ~EngineFixture() override;
  EngineFixture(const EngineFixture&) = delete;
  EngineFixture& operator=(const EngineFixture&) = delete;

  const TableSchema* FindTable(std::string_view name) const override;

  // Each row's values joined by "|": Null, True/False, dates as yyyy-mm-dd
  // [hh:nn:ss], numbers as FloatToStr and IntToStr write them, texts as
  // they are.
  struct Result {
    std::vector<ResultColumn> columns;
    std::vector<std::string> rows;
  };
  // Translates and runs a statement; throws tablorn::Error for a failure of
  // either step.
  Result Run(std::string_view accessSql) const;
  // The first value of the first row of "SELECT <expression> FROM One",
  // or the error message.
  std::string Evaluate(std::string_view expression) const;

 private:
  void AddTable(const std::string& name, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows);

  sqlite3* db_ = nullptr;
  std::vector<TableSchema> tables_;
};

}  // namespace tablorn::engine::testing
