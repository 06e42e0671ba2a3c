#pragma once

#include <string>
#include <vector>

namespace tablorn::test {

// The Access files made by Access in ../shared/compat (names only).
std::vector<std::string> CompatFiles();
// Copies a compat file into `dir` and returns the copy's path.
std::string CopyCompatFile(const std::string& name, const std::string& dir);
// Under scripts/test (TABLORN_REQUIRE_SHARED=1) a missing folder is a
// failure, elsewhere the tests that need it are skipped.
bool SharedFilesRequired();

}  // namespace tablorn::test
