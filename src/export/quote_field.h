// A field's value as the SQL text of an INSERT tuple.
#pragma once

#include <string>
#include <string_view>

#include "export/locale_text.h"
#include "records/field_type.h"

namespace tablorn {

class Field;
struct FieldValue;
struct ColumnSelection;
struct ExportSettings;
struct RegionalSettings;

// Writes the SQL text of values into INSERT tuples: NULL, a bare number with
// a decimal point for the numeric kinds, TRUE or FALSE for Yes/No (1 or 0
// when the column is in the booleans list), a
// MySQL date literal for the date and time kinds, a hexadecimal literal for
// binary values, and an escaped string literal, always quoted, for
// everything else. Keeps its scratch buffers from value to value, so that
// rendering allocates nothing once they have grown.
class ValueQuoter {
 public:
  // `regional` writes the numbers of kinds that are no numeric column (a
  // variant's), which are quoted as texts.
  explicit ValueQuoter(const RegionalSettings& regional) : regional_(regional), localeText_(regional) {}

  // Appends the text of the field's value on the current row.
  void Append(std::string& out, const Field& field, const ColumnSelection& column);

 private:
  std::string_view TextOf(const FieldValue& value, TFieldType kind);

  const RegionalSettings& regional_;
  LocaleTextWriter localeText_;
  std::string text_;  // the value's text, where it is not in the row
};

// The SQL text of the field's value on the current row, under the export's
// pNull, pBools and pNr12.
std::string QuoteField(const Field& field, const ExportSettings& settings, const RegionalSettings& regional);

}  // namespace tablorn
