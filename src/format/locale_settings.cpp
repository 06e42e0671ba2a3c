// Fills the regional settings from the POSIX locale (after setlocale).
#include <langinfo.h>
#include <locale.h>

#include <optional>
#include <string>
#include <string_view>

#include "format/format_settings.h"
#include "format/locale_item.h"
#include "format/strftime_picture.h"
#include "ulib/codepage.h"

namespace tablorn {
namespace {

// The C/POSIX locale (also C.UTF-8) supplies nothing of its own.
bool IsCLocale(const char* name) {
  // A null name, which setlocale returns when it cannot answer, counts as the C locale, so the
  // defaults stay.
  if (name == nullptr) return true;
  const std::string_view n(name);
  return n == "C" || n == "POSIX" || n.starts_with("C.");
}

// An item that is too long leaves the field's default in place; an empty item is stored and
// replaces it.
void SetText(std::string& field, nl_item item, bool utf8) {
  if (auto text = TextSettingFromItem(nl_langinfo(item), utf8)) field = *text;
}

}  // namespace

TFormatSettings FormatSettingsFromLocale() {
  TFormatSettings s;
  const bool utf8 = CodePageFromLocale().mode == TextMode::Utf8;

  // A null second argument only queries. The two categories are tested apart because numbers and
  // dates may follow different locales.
  if (!IsCLocale(setlocale(LC_NUMERIC, nullptr))) {
    // DecimalSeparator is one byte: a multi-byte symbol keeps the default.
    if (auto radix = CharSettingFromItem(nl_langinfo(RADIXCHAR), utf8); radix && radix->size() == 1) {
      s.DecimalSeparator = (*radix)[0];
    }
  }

  if (IsCLocale(setlocale(LC_TIME, nullptr))) return s;

  // Copied at once, since a later nl_langinfo call may overwrite the returned text.
  const std::string ampmFormat = nl_langinfo(T_FMT_AMPM);
  const std::string dateFormat = ExpandStrftimeComposites(nl_langinfo(D_FMT), ampmFormat);
  const std::string timeFormat = ExpandStrftimeComposites(nl_langinfo(T_FMT), ampmFormat);

  // For "%d.%m.%Y" the gap "." becomes the separator. This goes before the picture is built, which
  // quotes a literal "/" unless the separator is "/".
  if (auto sep = CharSettingFromItem(FieldSeparatorText(dateFormat, false), utf8)) s.DateSeparator = *sep;
  if (auto sep = CharSettingFromItem(FieldSeparatorText(timeFormat, true), utf8)) s.TimeSeparator = *sep;

  if (!dateFormat.empty()) {
    const std::string picture = DatePictureFromStrftime(dateFormat, s.DateSeparator);
    if (auto text = TextSettingFromItem(picture, utf8); text && !text->empty()) s.ShortDateFormat = *text;
  }

  // Only the padding of the hour is taken over: "%H:%M:%S" gives "hh:nn:ss", while "%k:%M:%S"
  // gives "h:nn:ss".
  if (HourHasLeadingZero(timeFormat)) {
    s.ShortTimeFormat = "hh:nn";
    s.LongTimeFormat = "hh:nn:ss";
  } else {
    s.ShortTimeFormat = "h:nn";
    s.LongTimeFormat = "h:nn:ss";
  }

  SetText(s.TimeAMString, AM_STR, utf8);
  SetText(s.TimePMString, PM_STR, utf8);
  for (int i = 0; i < 12; ++i) {
    // Adding i relies on the month items having consecutive values; the day items below do too.
    SetText(s.ShortMonthNames[i], ABMON_1 + i, utf8);
    SetText(s.LongMonthNames[i], MON_1 + i, utf8);
  }
  for (int i = 0; i < 7; ++i) {  // POSIX days start with Sunday, as the settings do
    SetText(s.ShortDayNames[i], ABDAY_1 + i, utf8);
    SetText(s.LongDayNames[i], DAY_1 + i, utf8);
  }
  return s;
}

}  // namespace tablorn
