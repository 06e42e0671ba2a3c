// Parsing the configuration file into sections and their keys.
#include "app/ini_file.h"

#include <cerrno>

#include "app/failures.h"
#include "app/file_io.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// Splits at CR LF, lone CR and lone LF; a final line end adds no line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

namespace {

std::string FileText(const std::string& fileName) {
  std::string text;
  if (!ReadWholeFile(fileName, text)) throw FileOpenError(fileName, errno);
  return text;
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName) : TIniFile(fileName, FileText(fileName)) {}

TIniFile::TIniFile(std::string fileName, std::string_view text)
    : fileName_(std::move(fileName)), sections_(Parse(text)) {
  // Looking a name up must not walk the sections: a run looks up every one.
  firstByName_.reserve(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) firstByName_.try_emplace(LowerAscii(sections_[i].name), i);
}

std::vector<TIniFile::Section> TIniFile::Parse(std::string_view text) {
  std::vector<Section> sections;
  Section* current = nullptr;
  std::vector<std::string_view> lines = SplitLines(text);
  if (!lines.empty() && StartsWith(lines[0], "\xEF\xBB\xBF")) lines[0].remove_prefix(3);

  for (size_t number = 1; number <= lines.size(); ++number) {
    const std::string_view line = Trim(lines[number - 1]);
    if (line.empty()) continue;
    if (line.front() == ';') {
      if (current == nullptr) {
        current = &sections.emplace_back(Section{std::string(line), {}, number});
      } else {
        current->keys.push_back(Key{std::string(line), std::string()});
      }
    } else if (line.front() == '[' && line.back() == ']') {
      current = &sections.emplace_back(Section{std::string(line.substr(1, line.size() - 2)), {}, number});
    } else if (current != nullptr) {
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos) {
        current->keys.push_back(Key{std::string(), std::string(line)});
      } else {
        current->keys.push_back(Key{std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
      }
    }
  }
  return sections;
}

void TIniFile::ReadSections(std::vector<std::string>& names) const {
  names.clear();
  for (const Section& s : sections_) {
    if (!StartsWith(s.name, ";")) names.push_back(s.name);
  }
}

void TIniFile::ReadSectionValues(std::string_view section, TParamList& values) const {
  values.Clear();
  if (section.empty() || section.front() == ';') return;
  const auto found = firstByName_.find(LowerAscii(section));
  if (found == firstByName_.end()) return;
  for (const Key& key : sections_[found->second].keys) {
    std::string_view value = key.value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    values.Add(key.name.empty() ? std::string(value) : key.name + "=" + std::string(value));
  }
}

std::vector<std::string> TIniFile::RepeatedSectionWarnings() const {
  std::vector<std::string> warnings;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& later = sections_[i];
    if (later.name.empty() || later.name.front() == ';') continue;
    const Section& first = sections_[firstByName_.at(LowerAscii(later.name))];
    if (&first == &later) continue;
    warnings.push_back("config-file " + fileName_ + ": section [" + later.name + "] of line " +
                       std::to_string(later.line) + " repeats the name of [" + first.name + "] of line " +
                       std::to_string(first.line) + "; its keys are not run, those of line " +
                       std::to_string(first.line) + " are run again");
  }
  return warnings;
}

}  // namespace tablorn
