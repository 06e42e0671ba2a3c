#pragma once

#include <optional>
#include <string>
#include <vector>

#include "access/database.h"

namespace tablorn::test {

// One table in the form both readers are compared in: values are
// canonical texts (see oracle/dump.mjs), nullopt for NULL.
using OracleRow = std::vector<std::optional<std::string>>;
struct OracleTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<OracleRow> rows;
  std::vector<bool> skip;  // columns one side cannot read
};

// Every user table as mdb-reader reads it (node + tests/access/oracle).
std::vector<OracleTable> ReadWithMdbReader(const std::string& path, const std::string& password = "");
// The same through the built-in reader.
std::vector<OracleTable> ReadWithAccessReader(const std::string& path, const std::string& password = "");

// Fails the calling test for every difference; both sides' rows are
// compared as sorted lists (mdb-reader reads moved rows where they are
// stored, the built-in reader where they belong).
void ExpectSameTables(const std::vector<OracleTable>& ours, const std::vector<OracleTable>& theirs,
                      const std::string& file);

// Every column's canonical text on every row of a table, NULL as "\N".
std::vector<std::vector<std::string>> TableTexts(const std::string& path, const std::string& table);

}  // namespace tablorn::test
