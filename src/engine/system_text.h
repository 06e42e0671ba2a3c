// Texts converted between the engine's UTF-8 and the system's character set.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "format/regional_settings.h"

namespace tablorn::engine::detail {

// Converts between the engine's UTF-8 and the character set of the given
// system code page; nothing to do when that set is UTF-8. Characters the
// target lacks are transliterated where iconv offers it, else "?".
class SystemText {
 public:
  explicit SystemText(const CodePage& codePage);
  ~SystemText();
  SystemText(const SystemText&) = delete;
  SystemText& operator=(const SystemText&) = delete;

  bool IsUtf8() const { return toSystem_ == kNone; }
  // Appends UTF-8 text in the system's character set.
  void AppendToSystem(std::string_view utf8, std::string& out);
  // A text of the system's character set (a statement) in UTF-8.
  std::string ToUtf8(std::string_view text);

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t toSystem_ = kNone;
  iconv_t toUtf8_ = kNone;
};

// The settings as the engine's functions read and write them inside SQLite:
// every text (names, pictures, AM/PM) in UTF-8, and the UTF-8 code page.
RegionalSettings InUtf8(const RegionalSettings& system, SystemText& text);

}  // namespace tablorn::engine::detail
