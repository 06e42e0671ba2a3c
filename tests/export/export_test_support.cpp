#include "export_test_support.h"

#include <gtest/gtest.h>

namespace tablorn::test {

std::map<std::string, std::string> OdbcEnv(const std::string& locale) {
  return {
      {"LC_ALL", locale}, {"ODBCSYSINI", TABLORN_ODBC_DIR}, {"ODBCINI", std::string(TABLORN_ODBC_DIR) + "/odbc.ini"}};
}

ScriptDb::ScriptDb(const std::string& script, const std::string& name) : path_(dir_.File(name)) {
  WriteFile(path_, script);
}

ProgramResult RunScripted(const ScriptDb& db, std::vector<std::string> args, const std::string& locale) {
  args.insert(args.begin(), "--driver=Tablorn Script");
  args.push_back(db.Path());
  return RunProgram(TABLORN_EXE, args, OdbcEnv(locale));
}

ProgramResult RunTablorn(const std::vector<std::string>& args, const std::string& locale,
                         const std::string& directory) {
  return RunProgram(TABLORN_EXE, args, OdbcEnv(locale), directory);
}

std::vector<std::string> ErrLines(const ProgramResult& r) {
  std::vector<std::string> lines = CrLfLines(r.err);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

}  // namespace tablorn::test
