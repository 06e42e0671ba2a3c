// Running the program under test and reading what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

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

// Splits at CR LF; fails the calling test when a line ends without CR.
std::vector<std::string> CrLfLines(const std::string& text);

}  // namespace tablorn::test
