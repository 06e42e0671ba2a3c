// A fresh temporary directory for a test, removed with everything in it.
#pragma once

#include <string>

namespace tablorn::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The path of a file in the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes the bytes to a file of the directory and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file of the directory; empty when it cannot be read.
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace tablorn::test
