// Access's Format function and the picture formatters it uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/date_time.h"
#include "format/regional_settings.h"

namespace tablorn::engine::detail {

// A value given to Format, as its argument's kind says.
struct FormatValue {
  enum class Type { kNull, kNumber, kDate, kBoolean, kText } type = Type::kNull;
  double number = 0;
  std::string_view text;
};

// Access's Format(value, picture, firstdayofweek, firstweekofyear): named
// formats (General Date, Short Date, Fixed, Percent, Yes/No ...), date and
// time pictures, number pictures with up to four sections, text pictures.
// nullopt stands for Null. Names, separators and texts come from `regional`
// (in UTF-8, as the value's text and the picture).
std::optional<std::string> FormatAccess(const FormatValue& value, std::string_view picture, int firstDayOfWeek,
                                        int firstWeekOfYear, const RegionalSettings& regional);

// The pieces used by FormatAccess.
std::string FormatDatePicture(TDateTime value, std::string_view picture, int firstDayOfWeek, int firstWeekOfYear,
                              const RegionalSettings& regional);
std::string FormatNumberPicture(double value, std::string_view picture, char decimalSeparator);

// Splits a picture at ";" outside quotes and escapes.
std::vector<std::string_view> PictureSections(std::string_view picture);

}  // namespace tablorn::engine::detail
