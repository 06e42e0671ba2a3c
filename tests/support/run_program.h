#pragma once

#include <map>
#include <string>
#include <vector>

namespace tablorn::test {

struct ProgramResult {
  std::string out;  // standard output, bytes
  std::string err;  // standard error, bytes
  int exitCode = -1;
};

// Runs a program with the arguments as given (no shell), standard input
// closed, in `directory` when not empty, with the environment of the test
// plus `env` (an empty value unsets the variable).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {}, const std::string& directory = "");

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return FPath; }
  std::string file(const std::string& name) const { return FPath + "/" + name; }

 private:
  std::string FPath;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Splits at CR LF; fails the calling test when a line ends without CR.
std::vector<std::string> CrLfLines(const std::string& text);

}  // namespace tablorn::test
