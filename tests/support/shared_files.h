#pragma once

#include <gtest/gtest.h>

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
// A test name for a compat file: every character but A-Z, a-z, 0-9 as "_".
std::string CompatTestName(const ::testing::TestParamInfo<std::string>& file);

}  // namespace tablorn::test

// Skips the test when ../shared/compat holds no Access file, or fails it
// where the files are required: a wrong or missing folder must not pass for
// a run that checked them.
#define SKIP_OR_FAIL_WITHOUT_COMPAT_FILES()                                                        \
  if (::tablorn::test::CompatFiles().empty()) {                                                    \
    if (::tablorn::test::SharedFilesRequired()) {                                                  \
      FAIL() << "no Access files in " TABLORN_SHARED_DIR "/compat: the tests that read them need " \
                "the shared folder beside the project (../shared/compat)";                         \
    }                                                                                              \
    GTEST_SKIP() << "no Access files in " TABLORN_SHARED_DIR "/compat: skipped";                   \
  }
