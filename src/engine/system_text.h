#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "format/format_settings.h"

namespace tablorn::engine::detail {

// Converts between the engine's UTF-8 and the system code page's character
// set (ulib/codepage.h); nothing to do when that set is UTF-8. Characters
// the target lacks are transliterated where iconv offers it, else "?".
class SystemText {
 public:
  SystemText();
  ~SystemText();
  SystemText(const SystemText&) = delete;
  SystemText& operator=(const SystemText&) = delete;

  bool IsUtf8() const { return toSystem_ == kNone; }
  // Appends UTF-8 text in the system's character set.
  void AppendToSystem(std::string_view utf8, std::string& out);
  // A text of the system's character set (a statement) in UTF-8.
  std::string ToUtf8(std::string_view text);

 private:
  friend class Utf8SettingsScope;
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t toSystem_ = kNone;
  iconv_t toUtf8_ = kNone;
  std::optional<TFormatSettings> utf8Settings_;  // the regional settings' texts in UTF-8
};

// While it lives, the regional settings' texts (names, pictures, AM/PM)
// are in UTF-8, as the engine's functions read them inside SQLite; the
// system's settings are back when it goes. Nothing to do in a UTF-8 locale.
class Utf8SettingsScope {
 public:
  explicit Utf8SettingsScope(SystemText& text);
  ~Utf8SettingsScope();
  Utf8SettingsScope(const Utf8SettingsScope&) = delete;
  Utf8SettingsScope& operator=(const Utf8SettingsScope&) = delete;

 private:
  // The text's UTF-8 settings, holding the system's while the scope lasts
  // (scopes on one SystemText never nest).
  TFormatSettings* swapped_ = nullptr;
};

}  // namespace tablorn::engine::detail
