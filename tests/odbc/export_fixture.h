#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "odbc/odbc_record_source.h"
#include "support/field_text.h"
#include "support/temp_dir.h"
#include "ulib/error.h"

namespace tablorn::testing {

inline constexpr const char* kScriptDriver = "Tablorn Script";

using test::TempDir;

// One export's record source, wired exactly as the run control wires it.
struct Export {
  OdbcRecordSource source;
  RecordSource* query = &source;

  Export(const std::string& driver, const std::string& mdb, const std::string& user = "",
         const std::string& password = "", const CodePage& codePage = CodePage{})
      : source(OdbcSourceSettings{driver, mdb, user, password, codePage}) {}

  void Open(const std::string& sql) { source.Open(sql); }
  // Closes the cursor, rolls back, frees the statement and disconnects.
  void Disconnect() { source.Close(); }
};

inline constexpr const char* kNull = "<NULL>";

// Every row's texts, NULL values as "<NULL>"; walks the rows as the writers do.
inline std::vector<std::vector<std::string>> ReadRows(RecordSource& query,
                                                      const RegionalSettings& regional = RegionalSettings{}) {
  std::vector<std::vector<std::string>> rows;
  while (!query.Eof()) {
    std::vector<std::string> row;
    for (int k = 0; k < query.FieldCount(); ++k) {
      const Field& field = query.Fields(k);
      row.push_back(field.IsNull() ? std::string(kNull) : test::TextOf(field, regional));
    }
    rows.push_back(row);
    query.Next();
  }
  return rows;
}

// Opens the query and walks every row as the writers do: reading failures
// surface from Open for the first row and from Next for every later one.
inline void OpenAndWalk(Export& db, const std::string& sql) {
  db.Open(sql);
  while (!db.query->Eof()) db.query->Next();
}

// The message of the tablorn::Error that `action` throws, or "no error".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// Opens `script` (written to a temporary file) with the scripted driver.
struct ScriptExport {
  TempDir dir;
  std::string path;
  Export db;

  explicit ScriptExport(const std::string& script, const std::string& user = "", const std::string& password = "",
                        const CodePage& codePage = CodePage{})
      : path(dir.Write("script.txt", script)), db(kScriptDriver, path, user, password, codePage) {}

  std::string Trace() const { return dir.Read("script.txt.trace"); }
};

}  // namespace tablorn::testing
