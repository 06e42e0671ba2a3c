#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/write_mdb.h"

namespace tablorn::test {

// The tests' own driver registry: "Tablorn Script" (the scripted driver)
// and the Access driver under its default name and under
// "MDBTools Access Driver" (kOdbcAccessDriver), the name that takes the ODBC
// route on an Access file.
std::map<std::string, std::string> OdbcEnv(const std::string& locale = "C");
inline constexpr const char* kOdbcAccessDriver = "MDBTools Access Driver";

// A scripted database in a temporary directory.
class ScriptDb {
 public:
  explicit ScriptDb(const std::string& script, const std::string& name = "db.script");
  const std::string& Path() const { return path_; }
  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string path_;
};

// Runs the program with --driver=Tablorn Script and the script as database.
ProgramResult RunScripted(const ScriptDb& db, std::vector<std::string> args, const std::string& locale = "C");

// Runs the program with the test registry and locale; no driver option.
ProgramResult RunTablorn(const std::vector<std::string>& args, const std::string& locale = "C",
                         const std::string& directory = "");

// Standard error without the banner line.
std::vector<std::string> ErrLines(const ProgramResult& r);

}  // namespace tablorn::test
