#pragma once

#include <locale.h>

#include <string>

#include "format/format_settings.h"
#include "ulib/codepage.h"

namespace tablorn::test {

// The process-wide settings a test may change, the regional settings and the
// code page, restored when the guard goes. Every test that changes them
// holds one.
class GlobalSettingsGuard {
 public:
  GlobalSettingsGuard() : settings_(FormatSettings()), codePage_(SystemCodePage()) {}
  // Saves the settings, then puts the given regional settings and code page
  // in force.
  explicit GlobalSettingsGuard(const TFormatSettings& settings, const CodePage& codePage = CodePage{})
      : GlobalSettingsGuard() {
    SetFormatSettings(settings);
    SetSystemCodePage(codePage);
  }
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

// Switches the process to a named locale, as the program's start-up does
// (setlocale, then settings and code page from it), and back afterwards.
// ok() is false when the locale is not installed: the caller must fail.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) {
    const char* current = setlocale(LC_ALL, nullptr);
    saved_ = current != nullptr ? current : "C";
    ok_ = setlocale(LC_ALL, name) != nullptr;
    if (ok_) {
      SetFormatSettings(FormatSettingsFromLocale());
      SetSystemCodePage(CodePageFromLocale());
    }
  }
  ~LocaleScope() { setlocale(LC_ALL, saved_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

  bool ok() const { return ok_; }

 private:
  GlobalSettingsGuard settings_;  // restored after the locale
  std::string saved_;
  bool ok_ = false;
};

#define ASSERT_LOCALE(scope, name) \
  ASSERT_TRUE((scope).ok()) << "locale " << (name) << " is not installed (scripts/setup generates it)"

}  // namespace tablorn::test
