#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tablorn::mkmdb::test {

using TempDir = tablorn::test::TempDir;

// Runs a shell command and returns its standard output; exit status in *status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// Single-quotes an argument for the shell.
std::string ShellQuote(const std::string& text);
bool HaveProgram(const std::string& name);

// One object per line as mdb-json prints it: member name to value text;
// NULLs are absent; binary members ({"$binary": base64}) come back as their
// decoded bytes.
using JsonRow = std::map<std::string, std::string>;
std::vector<JsonRow> ParseJsonLines(const std::string& text);

std::string ToHex(const std::string& bytes);

}  // namespace tablorn::mkmdb::test
