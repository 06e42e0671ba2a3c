// libFuzzer target: any bytes as a configuration file, read as a run reads
// it. The first byte picks a shape: the rest as it is, repeated up to past
// the size limit (a huge file of the same lines), with a password line and
// a line without "=" added, or as UTF-16 of either byte order. Every
// section's values must equal those of the first section of its name found
// by walking the parsed sections (the reader looks names up in an index
// instead), names and values come trimmed and on one line, every later
// section of a repeated name has its warning, a text past the limit is
// refused, no warning shows the value of a password line, and applying the
// values keeps the statement within its limit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config_encoding.h"
#include "app/ini_file.h"
#include "app/option_table.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace {

using tablorn::TIniFile;

// The walk is quadratic in the sections; beyond this many only the reader
// itself runs, and the values of this many sections are applied.
constexpr size_t kMaxWalkedSections = 256;

// A value no input is likely to hold: a password line's value.
constexpr std::string_view kSecret = "Zq8SecretXv";

bool IsTrimmedLine(std::string_view s) {
  return tablorn::Trim(s) == s && s.find_first_of("\r\n") == std::string_view::npos;
}

std::vector<std::string> WalkedValues(const std::vector<TIniFile::Section>& sections, std::string_view name) {
  std::vector<std::string> values;
  if (name.empty()) return values;
  for (const TIniFile::Section& section : sections) {
    if (!tablorn::SameTextAscii(section.name, name)) continue;
    for (const TIniFile::Key& key : TIniFile::Keys(section.body)) {
      std::string_view value = key.value;
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      values.push_back(key.name.empty() ? std::string(value) : std::string(key.name) + "=" + std::string(value));
    }
    break;
  }
  return values;
}

void CheckSections(const std::vector<TIniFile::Section>& sections) {
  for (const TIniFile::Section& section : sections) {
    if (section.name.find_first_of("\r\n") != std::string::npos || tablorn::StartsWith(section.name, ";")) {
      __builtin_trap();
    }
    for (const TIniFile::Key& key : TIniFile::Keys(section.body)) {
      // A comment line is no key; a value may begin with ";".
      const std::string_view line = key.name.empty() ? key.value : key.name;
      if (!IsTrimmedLine(key.name) || !IsTrimmedLine(key.value) || tablorn::StartsWith(line, ";")) {
        __builtin_trap();
      }
    }
  }
}

// `text` as UTF-16 of one byte order, with its mark; bytes taken as Latin-1.
std::string AsUtf16(std::string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    const char units[2] = {little ? c : '\0', little ? '\0' : c};
    out.append(units, 2);
  }
  return out;
}

// The text a shape makes of the input.
std::string Shaped(uint8_t shape, std::string_view rest) {
  switch (shape % 5) {
    case 1: {
      // A long file of the same lines; one in eight up to or just past the
      // size limit.
      if (rest.empty()) return {};
      const uint64_t target = (shape / 5) % 8 == 0 ? TIniFile::kMaxFileBytes - 64 + (shape / 40) * 16 : 65536;
      std::string out;
      out.reserve(target + rest.size());
      while (out.size() < target) out.append(rest);
      return out;
    }
    case 2:
      return std::string(rest) + "\n[Zz]\nPassword " + std::string(kSecret) + "\npwd: " + std::string(kSecret) +
             "\nPassword " + std::string(kSecret) + "=x\n";
    case 3: return AsUtf16(rest, true);
    case 4: return AsUtf16(rest, false);
    default: return std::string(rest);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string text;
  try {
    text = tablorn::ConfigTextInCharset("fuzz.ini", Shaped(data[0], rest), "UTF-8");
  } catch (const tablorn::Error& failure) {
    if (failure.Kind() != tablorn::ErrorKind::kRunError) __builtin_trap();
    return 0;
  }
  const bool secretInInput = rest.find(kSecret) != std::string_view::npos;

  std::optional<TIniFile> read;
  try {
    read.emplace("fuzz.ini", text);
  } catch (const tablorn::Error& failure) {
    if (failure.Kind() != tablorn::ErrorKind::kRunError || text.size() <= TIniFile::kMaxFileBytes) __builtin_trap();
    return 0;
  }
  if (text.size() > TIniFile::kMaxFileBytes) __builtin_trap();
  const TIniFile& ini = *read;
  // A file near the limit is only read and its repeats counted: parsing it
  // a second time would take the fuzzer's time for nothing new.
  if (text.size() > (size_t{1} << 20)) {
    size_t warned = 0;
    ini.RepeatedSectionWarnings([&](const std::string&) { ++warned; });
    if (warned >= ini.SectionCount() && warned > 0) __builtin_trap();
    return 0;
  }
  const std::vector<TIniFile::Section> sections = TIniFile::Parse(text);
  if (sections.size() != ini.SectionCount()) __builtin_trap();
  const bool walk = sections.size() <= kMaxWalkedSections;
  if (walk) CheckSections(sections);

  size_t repeats = 0;
  tablorn::TSettings settings = tablorn::InitialSettings("today");
  tablorn::TParamList values;
  std::vector<std::string> warnings;
  for (size_t i = 0; i < ini.SectionCount() && i < kMaxWalkedSections; ++i) {
    const std::string_view name = ini.SectionName(i);
    if (name != sections[i].name) __builtin_trap();
    ini.ReadSectionValues(i, values);
    if (walk) {
      const std::vector<std::string> walked = WalkedValues(sections, name);
      if (static_cast<size_t>(values.Count()) != walked.size()) __builtin_trap();
      for (int v = 0; v < values.Count(); ++v) {
        if (values[v] != walked[static_cast<size_t>(v)]) __builtin_trap();
      }
      bool earlier = false;
      for (size_t j = 0; j < i && !earlier; ++j) earlier = tablorn::SameTextAscii(sections[j].name, name);
      if (earlier && !name.empty()) ++repeats;
    }
    warnings.clear();
    try {
      const auto keep = [&](const std::string& warning) { warnings.push_back(warning); };
      if (tablorn::ApplyParams(settings, values, keep) == tablorn::ParamsOutcome::kShowHelp) continue;
    } catch (const tablorn::Error& failure) {
      if (failure.Kind() != tablorn::ErrorKind::kRunError) __builtin_trap();
      continue;
    }
    if (settings.perExport.pSql.size() > tablorn::kMaxStatementBytes) __builtin_trap();
    for (const std::string& warning : warnings) {
      if (!secretInInput && warning.find(kSecret) != std::string::npos) __builtin_trap();
    }
  }
  size_t warned = 0;
  ini.RepeatedSectionWarnings([&](const std::string&) { ++warned; });
  if (walk && warned != repeats) __builtin_trap();
  return 0;
}
