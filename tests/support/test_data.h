// The Access files the repository carries for the tests (tests/data).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// TABLORN_TEST_DATA_DIR, set by tests/CMakeLists.txt: the folder tests/data,
// with compat/ (files made by Access) and corrupt/ (damaged files).

namespace tablorn::test {

// The Access files made by Access in tests/data/compat (names only).
std::vector<std::string> CompatFiles();
// Copies a compat file into `dir` and returns the copy's path.
std::string CopyCompatFile(const std::string& name, const std::string& dir);
// A test name for a compat file: every character but A-Z, a-z, 0-9 as "_".
std::string CompatTestName(const ::testing::TestParamInfo<std::string>& file);

}  // namespace tablorn::test
