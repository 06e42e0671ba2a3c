// The text of a value as the user's regional settings write it: what TAB writes.
#pragma once

#include <string>

#include "records/field.h"
#include "records/field_type.h"
#include "records/field_value.h"

namespace tablorn {

struct RegionalSettings;

// Appends the value's text: whole numbers in decimal digits, reals with 15
// significant digits and the settings' decimal separator, Yes/No as True or
// False, dates with the settings' short date (ftDate), long time (ftTime) or
// both (ftDateTime, the time left out at midnight), texts and bytes as they
// are; nothing for NULL and empty values. `kind` picks the date picture.
void AppendLocaleText(std::string& out, const FieldValue& value, TFieldType kind, const RegionalSettings& regional);

// The same for the field's value on the current row (inline: TAB calls it
// for every value).
inline void AppendLocaleText(std::string& out, const Field& field, const RegionalSettings& regional) {
  AppendLocaleText(out, field.Value(), field.DataType(), regional);
}
std::string LocaleText(const Field& field, const RegionalSettings& regional);

}  // namespace tablorn
