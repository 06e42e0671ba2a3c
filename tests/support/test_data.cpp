// Listing and copying the Access files of tests/data/compat.
#include "support/test_data.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tablorn::test {

// Finds the Access files in the compat folder by extension and copies one to where a test may
// change it. A folder that cannot be opened gives an empty list, because the error goes to ec
// instead of being thrown.
std::vector<std::string> CompatFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(TABLORN_TEST_DATA_DIR "/compat", ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".mdb" || ext == ".accdb") files.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string CopyCompatFile(const std::string& name, const std::string& dir) {
  const std::filesystem::path target = std::filesystem::path(dir) / name;
  std::filesystem::copy_file(std::filesystem::path(TABLORN_TEST_DATA_DIR "/compat") / name, target,
                             std::filesystem::copy_options::overwrite_existing);
  // The copy takes over the source's permissions, so a read-only original would otherwise give a
  // read-only copy.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return target.string();
}

std::string CompatTestName(const ::testing::TestParamInfo<std::string>& file) {
  std::string name = file.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace tablorn::test
