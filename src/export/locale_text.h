// The text of a value as the user's regional settings write it: what TAB writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "format/date_picture.h"
#include "format/regional_settings.h"
#include "records/field.h"
#include "records/field_type.h"
#include "records/field_value.h"

namespace tablorn {

// Writes values as the regional settings do: whole numbers in decimal
// digits, reals with 15 significant digits and the settings' decimal
// separator, Yes/No as True or False, dates with the short date (ftDate,
// both when the value has a time), long time (ftTime) or both (ftDateTime,
// the time left out at midnight),
// texts and bytes as they are, nothing for NULL and empty values.
//
// Where the short date writes two-digit years, a date outside 1930 to 2029
// gets four (as Access shows such dates): 1898, 1998 and 2098 must not all
// read "98". Made once per export; appending allocates nothing.
class LocaleTextWriter {
 public:
  explicit LocaleTextWriter(const RegionalSettings& regional);

  // `kind` picks the date picture.
  void Append(std::string& out, const FieldValue& value, TFieldType kind) const;
  // The field's value on the current row (inline: TAB calls it for every value).
  void Append(std::string& out, const Field& field) const { Append(out, field.Value(), field.DataType()); }

 private:
  // The date pictures of the three date kinds, compiled once.
  struct DatePictures {
    DatePicture date;      // the short date
    DatePicture time;      // the long time
    DatePicture dateTime;  // "c"
    explicit DatePictures(const RegionalSettings& regional);
  };

  const RegionalSettings& regional_;
  DatePictures pictures_;
  std::optional<DatePictures> fourDigitYears_;  // when the short date has two-digit years
};

// The short date picture with every two-digit year ("yy") made four digits;
// the picture unchanged when it has none.
std::string WithFourDigitYears(std::string_view picture);

}  // namespace tablorn
