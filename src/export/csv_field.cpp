// One field of a CSV line: when and how a value is enclosed in double quotes.
#include "export/csv_field.h"

namespace tablorn {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(std::string_view text, char separator) {
  if (text.empty() || IsBlank(text.front()) || IsBlank(text.back())) return true;
  const char special[] = {separator, '"', '\r', '\n'};
  return text.find_first_of(std::string_view(special, sizeof special)) != std::string_view::npos;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text, char separator) {
  if (!NeedsQuotes(text, separator)) {
    out.append(text);
    return;
  }
  out += '"';
  for (size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
    out.append(text.substr(0, quote + 1));
    out += '"';
  }
  out.append(text);
  out += '"';
}

}  // namespace tablorn
