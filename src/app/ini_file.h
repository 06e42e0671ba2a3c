// The configuration file: INI-style sections in file order, each with its keys.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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
    size_t line = 0;  // of the header (or leading comment), counted from 1
  };

  // Reads and parses the file. Throws FileOpenError when it cannot be read.
  explicit TIniFile(const std::string& fileName);
  // Parses `text` as the content of the file named `fileName`.
  TIniFile(std::string fileName, std::string_view text);

  // Parses configuration text (the bytes of a file).
  static std::vector<Section> Parse(std::string_view text);

  // Section names in file order, comment sections left out, repeats kept.
  void ReadSections(std::vector<std::string>& names) const;

  // Empties `values` and fills it with one entry per key of the first
  // section named `section` (A to Z compared without case).
  void ReadSectionValues(std::string_view section, TParamList& values) const;

  // One warning for every listed section whose name repeats an earlier one:
  // its own keys are never run, the earlier section's run in its place.
  std::vector<std::string> RepeatedSectionWarnings() const;

 private:
  std::string fileName_;
  std::vector<Section> sections_;
  // The first section of every name, by the name with A to Z lowered.
  std::unordered_map<std::string, size_t> firstByName_;
};

}  // namespace tablorn
