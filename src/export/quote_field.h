#pragma once

#include <string>

namespace tablorn {

class Field;
struct ColumnSelection;
struct ExportSettings;

// Writes the SQL text of values into INSERT tuples: NULL, a bare number, 1
// or 0 for a listed boolean, a hexadecimal literal for binary values, or an
// escaped and quoted string literal. Keeps its scratch buffers from value to
// value, so that rendering allocates nothing once they have grown.
class ValueQuoter {
 public:
  // Appends the text of the field's value on the current row.
  void Append(std::string& out, const Field& field, const ColumnSelection& column);

 private:
  std::string text_;     // the value's text
  std::string escaped_;  // the same with its backslashes protected
};

// The SQL text of the field's value on the current row, under the export's
// pNull, pBools and pNr12.
std::string QuoteField(const Field& field, const ExportSettings& settings);

}  // namespace tablorn
