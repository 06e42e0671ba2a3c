// libFuzzer target: any bytes as a configuration file, read as a run reads
// it. Every section's values must equal those of the first section of its
// name found by walking the parsed sections (the reader looks names up in
// an index instead), names and values come trimmed and on one line, every
// later section of a repeated name has its warning, and applying the
// values through the option table keeps the statement within its limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ini_file.h"
#include "app/option_table.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace {

using tablorn::TIniFile;

// The walk is quadratic in the sections; beyond this many only the reader
// itself runs.
constexpr size_t kMaxWalkedSections = 256;

bool IsTrimmedLine(std::string_view s) {
  return tablorn::Trim(s) == s && s.find_first_of("\r\n") == std::string_view::npos;
}

std::vector<std::string> WalkedValues(const std::vector<TIniFile::Section>& sections, std::string_view name) {
  std::vector<std::string> values;
  if (name.empty() || name.front() == ';') return values;
  for (const TIniFile::Section& section : sections) {
    if (!tablorn::SameTextAscii(section.name, name)) continue;
    for (const TIniFile::Key& key : section.keys) {
      std::string_view value = key.value;
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      values.push_back(key.name.empty() ? std::string(value) : key.name + "=" + std::string(value));
    }
    break;
  }
  return values;
}

void CheckSections(const std::vector<TIniFile::Section>& sections) {
  for (const TIniFile::Section& section : sections) {
    if (section.name.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    for (const TIniFile::Key& key : section.keys) {
      if (!IsTrimmedLine(key.name) || !IsTrimmedLine(key.value)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TIniFile ini("fuzz.ini", text);
  const std::vector<TIniFile::Section> sections = TIniFile::Parse(text);
  CheckSections(sections);

  std::vector<std::string> names;
  ini.ReadSections(names);
  const bool walk = sections.size() <= kMaxWalkedSections;
  size_t repeats = 0;
  tablorn::TSettings settings = tablorn::InitialSettings("today");
  tablorn::TParamList values;
  for (size_t i = 0; i < names.size(); ++i) {
    ini.ReadSectionValues(names[i], values);
    if (walk) {
      const std::vector<std::string> walked = WalkedValues(sections, names[i]);
      if (static_cast<size_t>(values.Count()) != walked.size()) __builtin_trap();
      for (int v = 0; v < values.Count(); ++v) {
        if (values[v] != walked[static_cast<size_t>(v)]) __builtin_trap();
      }
      bool earlier = false;
      for (size_t j = 0; j < i && !earlier; ++j) earlier = tablorn::SameTextAscii(names[j], names[i]);
      if (earlier && !names[i].empty()) ++repeats;
    }
    try {
      if (tablorn::ApplyParams(settings, values) == tablorn::ParamsOutcome::kShowHelp) continue;
    } catch (const tablorn::Error& failure) {
      if (failure.Kind() != tablorn::ErrorKind::kRunError) __builtin_trap();
      continue;
    }
    if (settings.perExport.pSql.size() > tablorn::kMaxStatementBytes) __builtin_trap();
  }
  if (walk && ini.RepeatedSectionWarnings().size() != repeats) __builtin_trap();
  return 0;
}
