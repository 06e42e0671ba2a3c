#pragma once

#include "format/format_settings.h"
#include "ulib/codepage.h"

namespace tablorn::test {

// The process-wide settings a test may change, the regional settings and the
// code page, restored when the guard goes.
class GlobalSettingsGuard {
 public:
  GlobalSettingsGuard() : settings_(FormatSettings()), codePage_(SystemCodePage()) {}
  ~GlobalSettingsGuard() {
    SetFormatSettings(settings_);
    SetSystemCodePage(codePage_);
  }
  GlobalSettingsGuard(const GlobalSettingsGuard&) = delete;
  GlobalSettingsGuard& operator=(const GlobalSettingsGuard&) = delete;

 private:
  TFormatSettings settings_;
  CodePage codePage_;
};

}  // namespace tablorn::test
