// The configuration file: INI-style sections in file order, each with its keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/param_list.h"
#include "ulib/codepage.h"

namespace tablorn {

// The configuration file: INI-style sections in file order, each with its
// keys in order. Read whole when created; the text is kept and a section's
// keys are read from it when asked for, so that memory grows with the
// number of sections and not with the lines: comments cost nothing.
class TIniFile {
 public:
  // The largest configuration file, in bytes. Eight statements of the
  // largest size fit, and a file of thousands of hand-written exports is a
  // few hundred KB; a larger file is a mistake (a database, a log, a device
  // named by error), and the limit keeps the time and memory of the worst
  // file within seconds and about ten times its size.
  static constexpr uint64_t kMaxFileBytes = uint64_t{8} << 20;

  // A key line: views into the text. A line without "=" has the empty name
  // and is all value.
  struct Key {
    std::string_view name;
    std::string_view value;
  };
  // A section: its name, the lines after its header up to the next header,
  // and the line of the header, counted from 1.
  struct Section {
    std::string_view name;
    std::string_view body;
    size_t line = 0;
  };

  // Reads and parses the file; UTF-16 text is converted to the character
  // set of `codePage` (the locale's; UTF-8 when not given). Throws FileOpenError when it cannot be read,
  // and a run error naming the file when it is no regular file, is larger
  // than kMaxFileBytes or holds text that cannot be converted.
  explicit TIniFile(const std::string& fileName, const CodePage& codePage = CodePage());
  // Parses `text` as the content of the file named `fileName`, under the
  // same size limit.
  TIniFile(std::string fileName, std::string text);
  TIniFile(TIniFile&&) noexcept = default;
  TIniFile& operator=(TIniFile&&) noexcept = default;
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  // The sections of configuration text in file order, as views into it.
  // Lines before the first header belong to none; a header whose name
  // begins with ";" is a comment that ends the section before it.
  static std::vector<Section> Parse(std::string_view text);
  // The keys of a section's body in order; blank lines and comment lines
  // (";...") are left out. Names and values come trimmed.
  static std::vector<Key> Keys(std::string_view body);

  // The sections in file order, repeats included.
  size_t SectionCount() const { return sections_.size(); }
  std::string_view SectionName(size_t i) const;

  // Section names in file order, repeats kept.
  void ReadSections(std::vector<std::string>& names) const;

  // Empties `values` and fills it with one entry per key of the first
  // section named `section` (A to Z compared without case); one pair of
  // quotes around a value is removed.
  void ReadSectionValues(std::string_view section, TParamList& values) const;
  // The same for the name of section `i`: its keys, or those of the first
  // section of its name when it repeats one.
  void ReadSectionValues(size_t i, TParamList& values) const;

  // One warning for every section whose name repeats an earlier one: its
  // own keys are never run, the earlier section's run in its place.
  void RepeatedSectionWarnings(const std::function<void(const std::string&)>& warn) const;

 private:
  // A section as offsets into the text: a large file of short sections
  // must not cost more than a few times its size.
  struct Header {
    uint32_t nameBegin;
    uint32_t nameSize;
    uint32_t bodyBegin;
    uint32_t bodySize;
    uint32_t line;
    uint32_t first;  // the section of the same name whose keys run for it
  };
  // A first section of a name in the lookup, by the hash of its name.
  struct NameEntry {
    uint64_t hash;
    uint32_t index;
  };

  // Finds the sections and sorts their names.
  void Index();
  std::string_view Name(const Header& header) const;
  // The section that holds the keys run for the name of section `i`.
  size_t FirstOfName(size_t i) const;
  size_t FindFirst(std::string_view name) const;  // SIZE_MAX when none

  std::string fileName_;
  std::string text_;
  std::vector<Header> sections_;
  // The first section of every name, by the hash of its name with A to Z
  // lowered.
  std::vector<NameEntry> byName_;
};

}  // namespace tablorn
