// Making and removing a temporary directory, and reading and writing its files.
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tablorn::test {

// Makes a directory of its own for each object and removes it in the destructor, while the free
// functions move whole files as raw bytes. mkdtemp replaces the X's in the string itself, so the
// path is taken from the pattern only after the call.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tablorn-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error code keeps remove_all from throwing file system errors out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = File(name);
  WriteFile(path, bytes);
  return path;
}

std::string TempDir::Read(const std::string& name) const { return ReadFile(File(name)); }

std::string ReadFile(const std::string& path) {
  // Binary mode keeps CR LF and zero bytes as they are.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace tablorn::test
