// Parsing the configuration file into sections and their keys.
#include "app/ini_file.h"

#include <algorithm>
#include <cstdint>

#include "app/config_encoding.h"
#include "app/failures.h"
#include "app/file_io.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Calls `line(begin, end, number)` for every line of `text`, split at CR LF,
// lone CR and lone LF; a final line end adds no line.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine line) {
  size_t start = 0;
  size_t number = 1;
  while (start < text.size()) {
    // A plain scan: find_first_of looks each byte up in the set one by one.
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    line(start, end, number++);
    if (end == text.size()) break;
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
}

// Calls `header(name, headerBegin, bodyBegin, line)` for every header line
// ("[name]" once trimmed), comment headers included.
template <typename OnHeader>
void ForEachHeader(std::string_view text, OnHeader header) {
  ForEachLine(text, [&](size_t begin, size_t end, size_t number) {
    const std::string_view line = Trim(text.substr(begin, end - begin));
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return;
    const size_t bodyBegin =
        end + (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    header(line.substr(1, line.size() - 2), begin, std::min(bodyBegin, text.size()), number);
  });
}

// Calls `key(name, value)` for every key line of a section body.
template <typename OnKey>
void ForEachKey(std::string_view body, OnKey key) {
  ForEachLine(body, [&](size_t begin, size_t end, size_t) {
    const std::string_view line = Trim(body.substr(begin, end - begin));
    if (line.empty() || line.front() == ';') return;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      key(std::string_view(), line);
    } else {
      key(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
  });
}

std::string_view WithoutMark(std::string_view text) {
  if (StartsWith(text, kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  return text;
}

// A hash of a name with A to Z folded (FNV-1a): the index sorts by it, so
// that most comparisons are of numbers.
uint64_t FoldedHash(std::string_view name) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ULL;
  return hash;
}

// -1, 0 or 1 as `a` sorts before, with or after `b`, A to Z folded.
int CompareFolded(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Error TooLargeError(const std::string& fileName) {
  return Error("Error: the config-file \"" + fileName + "\" is larger than " + std::to_string(TIniFile::kMaxFileBytes) +
                   " bytes (8 MiB), the limit of a configuration file; nothing is written",
               ErrorKind::kRunError);
}

std::string FileText(const std::string& fileName, const std::string& charset) {
  std::string text;
  const RegularFileRead read = ReadRegularFile(fileName, TIniFile::kMaxFileBytes, text);
  switch (read.status) {
    case RegularFileRead::Status::kRead: break;
    case RegularFileRead::Status::kCannotOpen: throw FileOpenError(fileName, read.error);
    case RegularFileRead::Status::kNotRegular:
      throw Error("Error: the config-file \"" + fileName + "\" is " + FileTypeName(read.mode) +
                      ", not a regular file; nothing is written",
                  ErrorKind::kRunError);
    case RegularFileRead::Status::kTooLarge: throw TooLargeError(fileName);
  }
  return ConfigTextInCharset(fileName, std::move(text), charset);
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName, const CodePage& codePage)
    : fileName_(fileName), text_(FileText(fileName, codePage.charset)) {
  Index();
}

TIniFile::TIniFile(std::string fileName, std::string text) : fileName_(std::move(fileName)), text_(std::move(text)) {
  if (text_.size() > kMaxFileBytes) throw TooLargeError(fileName_);
  Index();
}

void TIniFile::Index() {
  if (StartsWith(text_, kUtf8Mark)) text_.erase(0, kUtf8Mark.size());
  const std::string_view text = text_;
  // Counted first, so that the list takes no more than it needs.
  size_t headers = 0;
  ForEachHeader(text, [&](std::string_view, size_t, size_t, size_t) { ++headers; });
  sections_.reserve(headers);
  Header* open = nullptr;
  ForEachHeader(text, [&](std::string_view name, size_t headerBegin, size_t bodyBegin, size_t line) {
    if (open != nullptr) open->bodySize = static_cast<uint32_t>(headerBegin - open->bodyBegin);
    open = nullptr;
    if (StartsWith(name, ";")) return;
    open = &sections_.emplace_back(Header{static_cast<uint32_t>(name.data() - text.data()),
                                          static_cast<uint32_t>(name.size()), static_cast<uint32_t>(bodyBegin), 0,
                                          static_cast<uint32_t>(line), 0});
  });
  if (open != nullptr) open->bodySize = static_cast<uint32_t>(text.size() - open->bodyBegin);

  // Looking a name up must not walk the sections: a run looks up every one.
  // Sorted by hash, then name, then file order, the first entry of a name
  // is its first section.
  byName_.resize(sections_.size());
  for (size_t i = 0; i < byName_.size(); ++i) {
    byName_[i] = NameEntry{FoldedHash(Name(sections_[i])), static_cast<uint32_t>(i)};
  }
  std::sort(byName_.begin(), byName_.end(), [this](const NameEntry& a, const NameEntry& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    const int order = CompareFolded(Name(sections_[a.index]), Name(sections_[b.index]));
    return order != 0 ? order < 0 : a.index < b.index;
  });
  size_t kept = 0;
  for (size_t i = 0; i < byName_.size(); ++i) {
    const NameEntry& entry = byName_[i];
    const bool repeat = kept > 0 && byName_[kept - 1].hash == entry.hash &&
                        CompareFolded(Name(sections_[byName_[kept - 1].index]), Name(sections_[entry.index])) == 0;
    if (repeat) {
      sections_[entry.index].first = byName_[kept - 1].index;
    } else {
      sections_[entry.index].first = entry.index;
      byName_[kept++] = entry;
    }
  }
  byName_.resize(kept);
  byName_.shrink_to_fit();
}

std::vector<TIniFile::Section> TIniFile::Parse(std::string_view text) {
  text = WithoutMark(text);
  std::vector<Section> sections;
  Section* open = nullptr;
  ForEachHeader(text, [&](std::string_view name, size_t headerBegin, size_t bodyBegin, size_t line) {
    if (open != nullptr) {
      const auto begin = static_cast<size_t>(open->body.data() - text.data());
      open->body = text.substr(begin, headerBegin - begin);
    }
    open = nullptr;
    if (StartsWith(name, ";")) return;
    open = &sections.emplace_back(Section{name, text.substr(bodyBegin), line});
  });
  return sections;
}

std::vector<TIniFile::Key> TIniFile::Keys(std::string_view body) {
  std::vector<Key> keys;
  ForEachKey(body, [&](std::string_view name, std::string_view value) { keys.push_back(Key{name, value}); });
  return keys;
}

std::string_view TIniFile::Name(const Header& header) const {
  return std::string_view(text_).substr(header.nameBegin, header.nameSize);
}

std::string_view TIniFile::SectionName(size_t i) const { return Name(sections_[i]); }

size_t TIniFile::FindFirst(std::string_view name) const {
  const uint64_t hash = FoldedHash(name);
  auto at = std::lower_bound(byName_.begin(), byName_.end(), hash,
                             [](const NameEntry& entry, uint64_t h) { return entry.hash < h; });
  for (; at != byName_.end() && at->hash == hash; ++at) {
    if (CompareFolded(Name(sections_[at->index]), name) == 0) return at->index;
  }
  return SIZE_MAX;
}

size_t TIniFile::FirstOfName(size_t i) const { return sections_[i].first; }

void TIniFile::ReadSections(std::vector<std::string>& names) const {
  names.clear();
  names.reserve(sections_.size());
  for (const Header& header : sections_) names.emplace_back(Name(header));
}

void TIniFile::ReadSectionValues(std::string_view section, TParamList& values) const {
  values.Clear();
  if (section.empty() || section.front() == ';') return;
  const size_t first = FindFirst(section);
  if (first != SIZE_MAX) ReadSectionValues(first, values);
}

void TIniFile::ReadSectionValues(size_t i, TParamList& values) const {
  values.Clear();
  // The empty name selects no section, as for a lookup by name.
  if (sections_[i].nameSize == 0) return;
  const Header& header = sections_[FirstOfName(i)];
  ForEachKey(std::string_view(text_).substr(header.bodyBegin, header.bodySize), [&](std::string_view name,
                                                                                    std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    std::string entry;
    if (!name.empty()) entry.reserve(name.size() + 1 + value.size());
    if (!name.empty()) entry.append(name).append("=");
    entry.append(value);
    values.Add(std::move(entry));
  });
}

void TIniFile::RepeatedSectionWarnings(const std::function<void(const std::string&)>& warn) const {
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Header& later = sections_[i];
    if (later.nameSize == 0) continue;
    const Header& first = sections_[FirstOfName(i)];
    if (&first == &later) continue;
    warn("config-file " + fileName_ + ": section [" + std::string(Name(later)) + "] of line " +
         std::to_string(later.line) + " repeats the name of [" + std::string(Name(first)) + "] of line " +
         std::to_string(first.line) + "; its keys are not run, those of line " + std::to_string(first.line) +
         " are run again");
  }
}

}  // namespace tablorn
