// The regional settings for number and date texts.
#pragma once

#include <array>
#include <string>

namespace tablorn {

// Regional settings for number and date texts, made once at start-up and
// passed to whatever formats; the defaults are those of the C/POSIX locale.
struct TFormatSettings {
  char DecimalSeparator = '.';
  std::string DateSeparator = "/";  // one character (may be a UTF-8 sequence)
  std::string TimeSeparator = ":";
  std::string ShortDateFormat = "m/d/yy";
  std::string LongDateFormat = "mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn";
  std::string LongTimeFormat = "h:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

  bool operator==(const TFormatSettings&) const = default;
};

// The settings of the current POSIX locale (LC_NUMERIC, LC_TIME); call once
// after setlocale. The C/POSIX locale (C.UTF-8 too) gives exactly the
// defaults; elsewhere items the locale does not supply keep their defaults.
TFormatSettings FormatSettingsFromLocale();

}  // namespace tablorn
