// The user's regional settings and the system code page: one value made at
// start-up and passed to whatever formats numbers and dates or converts text.
#pragma once

#include "format/format_settings.h"
#include "ulib/codepage.h"

namespace tablorn {

struct RegionalSettings {
  TFormatSettings format;  // number and date texts
  CodePage codePage;       // how bytes above 127 are read and written

  bool operator==(const RegionalSettings&) const = default;
};

// The settings of the current locale; call once after setlocale(LC_ALL, "").
inline RegionalSettings RegionalSettingsFromLocale() { return {FormatSettingsFromLocale(), CodePageFromLocale()}; }

}  // namespace tablorn
