#pragma once

#include <array>
#include <string>

namespace tablorn {

// Regional settings for number and date texts. One process-wide instance,
// filled once at start-up; the defaults are those of the C/POSIX locale.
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
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

  bool operator==(const TFormatSettings&) const = default;
};

// The settings of the current POSIX locale (LC_NUMERIC, LC_TIME); call once
// after setlocale. The C/POSIX locale (C.UTF-8 too) gives exactly the
// defaults; elsewhere items the locale does not supply keep their defaults.
TFormatSettings FormatSettingsFromLocale();

// The process-wide instance read by every formatting routine.
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);
// Exchanges the process-wide instance with `other` (no copies).
void SwapFormatSettings(TFormatSettings& other);

}  // namespace tablorn
