// The settings that shape the CSV output, read from the texts the user gave.
#include "export/csv_options.h"

#include <string>

#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// A letter or digit would split numbers, dates and words, a byte above 127
// would split a character; the double quote encloses fields.
bool IsSeparatorChar(char c) {
  const bool punctuation =
      (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
  return punctuation && c != '"';
}

}  // namespace

CsvOptions ParseCsvOptions(std::string_view separator, std::string_view dates) {
  CsvOptions options;
  if (separator == "\\t") {
    options.separator = '\t';
  } else if (separator.size() == 1 && IsSeparatorChar(separator[0])) {
    options.separator = separator[0];
  } else {
    throw Error("Option separator: \"" + std::string(separator) +
                    "\" cannot separate CSV fields: give one punctuation character other than the double quote "
                    "(such as ; or |), or \\t for TAB",
                ErrorKind::kRunError);
  }
  if (SameTextAscii(dates, "locale")) {
    options.localeDates = true;
  } else if (!SameTextAscii(dates, "iso")) {
    throw Error("Option csvdates: \"" + std::string(dates) + "\" is no date form of the CSV output: give iso or locale",
                ErrorKind::kRunError);
  }
  return options;
}

}  // namespace tablorn
