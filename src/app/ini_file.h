#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/param_list.h"

namespace tablorn {

// The configuration file: INI-style sections in file order, each with its
// keys in order. Read whole when created.
class TIniFile {
 public:
  struct Key {
    std::string name;  // may be empty (a line without "=")
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;
  };

  // Reads and parses the file. Throws FileOpenError when it cannot be read.
  explicit TIniFile(const std::string& fileName);

  // Parses configuration text (the bytes of a file).
  static std::vector<Section> Parse(std::string_view text);

  // Section names in file order, comment sections left out, repeats kept.
  void ReadSections(std::vector<std::string>& names) const;

  // Empties `values` and fills it with one entry per key of the first
  // section named `section` (A to Z compared without case).
  void ReadSectionValues(std::string_view section, TParamList& values) const;

 private:
  std::vector<Section> sections_;
};

}  // namespace tablorn
