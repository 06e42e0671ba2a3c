// Reading the locale's strftime formats: expansion, separators and pictures.
#include "format/strftime_picture.h"

#include <cstring>

namespace tablorn {
namespace {

// One step of a strftime format: either literal text or a conversion.
struct Item {
  bool conversion = false;
  char letter = 0;        // conversion letter
  char flag = 0;          // '-', '_', '0', '^', '#' or 0
  std::string_view text;  // the literal text, or the whole conversion
};

// Reads the item at `i` and advances past it. "%%", "%n" and "%t" are
// literal text; E and O modifiers and field widths are skipped.
Item Next(std::string_view format, size_t& i) {
  Item item;
  const size_t start = i;
  if (format[i] != '%') {
    const size_t end = format.find('%', i);
    i = end == std::string_view::npos ? format.size() : end;
    item.text = format.substr(start, i - start);
    return item;
  }
  size_t j = i + 1;
  while (j < format.size() && std::strchr("-_0^#", format[j]) != nullptr) item.flag = format[j++];
  while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
  while (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
  if (j >= format.size()) {  // a cut-off conversion is kept as text
    i = format.size();
    item.text = format.substr(start);
    return item;
  }
  const char letter = format[j];
  i = j + 1;
  switch (letter) {
    case '%': item.text = "%"; return item;
    case 'n': item.text = "\n"; return item;
    case 't': item.text = "\t"; return item;
    default: break;
  }
  item.conversion = true;
  item.letter = letter;
  item.text = format.substr(start, i - start);
  return item;
}

bool IsDateField(char letter) { return letter != 0 && std::strchr("deyYmCbhBaA", letter) != nullptr; }

bool IsTimeField(char letter) { return letter != 0 && std::strchr("HIklMS", letter) != nullptr; }

void AppendExpanded(std::string& out, std::string_view format, std::string_view ampmFormat, int depth) {
  size_t i = 0;
  while (i < format.size()) {
    const size_t start = i;
    const Item item = Next(format, i);
    std::string_view replacement;
    if (item.conversion) {
      switch (item.letter) {
        case 'D': replacement = "%m/%d/%y"; break;
        case 'F': replacement = "%Y-%m-%d"; break;
        case 'T': replacement = "%H:%M:%S"; break;
        case 'R': replacement = "%H:%M"; break;
        case 'r': replacement = ampmFormat.empty() ? "%I:%M:%S %p" : ampmFormat; break;
        default: break;
      }
    }
    if (replacement.empty() || depth >= 2) {
      out.append(format.substr(start, i - start));
    } else {
      AppendExpanded(out, replacement, "%I:%M:%S %p", depth + 1);
    }
  }
}

bool IsPictureLetter(char c) {
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return std::strchr("acdefghmnstyz", lower) != nullptr && lower != 0;
}

// Literal text for the picture, quoted when FormatDateTime would read any
// of it as a token.
void AppendLiteral(std::string& out, std::string_view text, bool slashIsSeparator) {
  bool special = false;
  bool hasDouble = false;
  bool hasSingle = false;
  for (char c : text) {
    if (IsPictureLetter(c) || c == ':' || (c == '/' && !slashIsSeparator)) special = true;
    if (c == '"') hasDouble = special = true;
    if (c == '\'') hasSingle = special = true;
  }
  if (!special) {
    out.append(text);
  } else if (!hasDouble) {
    out.append("\"").append(text).append("\"");
  } else if (!hasSingle) {
    out.append("'").append(text).append("'");
  } else {
    for (char c : text) {
      const char quote = c == '"' ? '\'' : '"';
      out.append(1, quote).append(1, c).append(1, quote);
    }
  }
}

void AppendToken(std::string& out, std::string_view token) {
  // Two conversions that would run together into one token ("%d%e" as
  // "ddd") are kept apart by an empty quoted text.
  if (!out.empty() && !token.empty() && (out.back() | 0x20) == (token.front() | 0x20)) out.append("\"\"");
  out.append(token);
}

}  // namespace

std::string ExpandStrftimeComposites(std::string_view format, std::string_view ampmFormat) {
  std::string out;
  AppendExpanded(out, format, ampmFormat, 0);
  return out;
}

std::string FieldSeparatorText(std::string_view expandedFormat, bool timeFields) {
  auto isField = timeFields ? IsTimeField : IsDateField;
  bool afterField = false;
  std::string gap;
  size_t i = 0;
  while (i < expandedFormat.size()) {
    const Item item = Next(expandedFormat, i);
    if (item.conversion) {
      if (!isField(item.letter)) continue;
      if (afterField && !gap.empty()) return gap;
      afterField = true;
      gap.clear();
    } else if (afterField) {
      gap.append(item.text);
    }
  }
  return {};
}

std::string DatePictureFromStrftime(std::string_view expandedFormat, std::string_view dateSeparator) {
  const bool slashIsSeparator = dateSeparator == "/";
  std::string out;
  std::string literal;
  size_t i = 0;
  while (i < expandedFormat.size()) {
    Item item = Next(expandedFormat, i);
    if (!item.conversion) {
      literal.append(item.text);
      continue;
    }
    if (!literal.empty()) {
      AppendLiteral(out, literal, slashIsSeparator);
      literal.clear();
    }
    const bool unpadded = item.flag == '-' || item.flag == '_';
    switch (item.letter) {
      case 'd': AppendToken(out, unpadded ? "d" : "dd"); break;
      case 'e': AppendToken(out, item.flag == '0' ? "dd" : "d"); break;
      case 'm': AppendToken(out, unpadded ? "M" : "MM"); break;
      case 'y': AppendToken(out, "yy"); break;
      case 'Y': AppendToken(out, "yyyy"); break;
      case 'C': {
        // Century directly followed by the two-digit year is the full year.
        size_t j = i;
        if (j < expandedFormat.size() && Next(expandedFormat, j).letter == 'y') {
          i = j;
          AppendToken(out, "yyyy");
        }
        break;
      }
      case 'b':
      case 'h': AppendToken(out, "MMM"); break;
      case 'B': AppendToken(out, "MMMM"); break;
      case 'a': AppendToken(out, "ddd"); break;
      case 'A': AppendToken(out, "dddd"); break;
      default: break;  // no picture token for it: left out
    }
  }
  if (!literal.empty()) AppendLiteral(out, literal, slashIsSeparator);
  return out;
}

bool HourHasLeadingZero(std::string_view expandedFormat) {
  size_t i = 0;
  while (i < expandedFormat.size()) {
    const Item item = Next(expandedFormat, i);
    if (!item.conversion) continue;
    switch (item.letter) {
      case 'H':
      case 'I': return item.flag != '-' && item.flag != '_';
      case 'k':
      case 'l': return item.flag == '0';
      default: break;
    }
  }
  return false;
}

}  // namespace tablorn
