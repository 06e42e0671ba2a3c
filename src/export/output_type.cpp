// The output type of an export, parsed from the text the user gave.
#include "export/output_type.h"

#include <algorithm>

#include "ulib/text.h"

namespace tablorn {
namespace {

bool IsWordChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool ContainsAnyCase(std::string_view text, std::string_view word) {
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (SameTextAscii(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

// Marks the kWholeWord rows the text names and blanks their words out of it.
void TakeWholeWords(std::string& text, std::span<const WriterRow> rows, std::vector<bool>& named) {
  for (size_t at = 0; at < text.size();) {
    if (!IsWordChar(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    const std::string_view word = std::string_view(text).substr(at, end - at);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].match != WordMatch::kWholeWord || !SameTextAscii(word, rows[i].word)) continue;
      named[i] = true;
      std::fill(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
      break;
    }
    at = end;
  }
}

}  // namespace

OutputType ParseOutputType(std::string_view text, std::span<const WriterRow> rows) {
  std::string rest(text);
  std::vector<bool> named(rows.size());
  TakeWholeWords(rest, rows, named);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].match == WordMatch::kAnywhere && ContainsAnyCase(rest, rows[i].word)) named[i] = true;
  }
  OutputType type;
  for (size_t i = 0; i < rows.size() && type.writers.empty(); ++i) {
    if (named[i] && rows[i].runsAlone) type.writers.push_back(&rows[i]);
  }
  if (type.writers.empty()) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (named[i]) type.writers.push_back(&rows[i]);
    }
  }
  type.head = ContainsAnyCase(rest, "HEAD");
  type.ignore = ContainsAnyCase(rest, "IGNORE");
  type.duplicate = ContainsAnyCase(rest, "DUPL");
  return type;
}

bool ReadsSource(const OutputType& type) {
  return std::any_of(type.writers.begin(), type.writers.end(), [](const WriterRow* row) { return row->readsSource; });
}

bool WholeDatabase(const OutputType& type) {
  return !type.writers.empty() &&
         std::all_of(type.writers.begin(), type.writers.end(), [](const WriterRow* row) { return row->wholeDatabase; });
}

std::string ValidOutputTypes(std::span<const WriterRow> rows) {
  std::string text;
  for (const WriterRow& row : rows) {
    if (!text.empty()) text += ", ";
    text += row.forms;
  }
  return text;
}

}  // namespace tablorn
