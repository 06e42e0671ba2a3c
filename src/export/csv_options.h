// The settings that shape the CSV output, read from the texts the user gave.
#pragma once

#include <string_view>

namespace tablorn {

struct CsvOptions {
  char separator = ',';
  bool localeDates = false;  // dates as the regional settings write them instead of ISO 8601

  bool operator==(const CsvOptions&) const = default;
};

// The options of the texts of --separator (one ASCII punctuation character
// other than the double quote, or \t for TAB) and --csvdates (iso or locale,
// in any letter case). A text that is neither throws a run error naming the
// option and the value, so that the export fails before anything is written.
CsvOptions ParseCsvOptions(std::string_view separator, std::string_view dates);

}  // namespace tablorn
