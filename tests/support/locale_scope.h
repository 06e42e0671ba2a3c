// A test's switch of the C library's locale, and the regional settings it gives.
#pragma once

#include <locale.h>

#include <string>

#include "format/regional_settings.h"

namespace tablorn::test {

// Switches the process to a named locale, as the program's start-up does,
// and back afterwards; Regional() is what start-up would make of it. ok() is
// false when the locale is not installed: the caller must fail.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) {
    const char* current = setlocale(LC_ALL, nullptr);
    saved_ = current != nullptr ? current : "C";
    ok_ = setlocale(LC_ALL, name) != nullptr;
    if (ok_) regional_ = RegionalSettingsFromLocale();
  }
  ~LocaleScope() { setlocale(LC_ALL, saved_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

  bool ok() const { return ok_; }
  const RegionalSettings& Regional() const { return regional_; }

 private:
  std::string saved_;
  bool ok_ = false;
  RegionalSettings regional_;
};

#define ASSERT_LOCALE(scope, name) \
  ASSERT_TRUE((scope).ok()) << "locale " << (name) << " is not installed (scripts/setup generates it)"

}  // namespace tablorn::test
