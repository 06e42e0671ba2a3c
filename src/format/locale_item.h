// Text and character settings taken from the locale's items.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ulib/chars.h"

namespace tablorn {

// A text setting: an item longer than 255 characters counts as unavailable.
inline std::optional<std::string> TextSettingFromItem(std::string_view text, bool utf8) {
  if (CharCount(text, utf8) > 255) return std::nullopt;
  return std::string(text);
}

// A character setting: the first character of an item of 1 to 3
// characters; an empty or longer item counts as unavailable.
inline std::optional<std::string> CharSettingFromItem(std::string_view text, bool utf8) {
  const size_t count = CharCount(text, utf8);
  if (count == 0 || count > 3) return std::nullopt;
  return std::string(text.substr(0, CharLen(text, 0, utf8)));
}

}  // namespace tablorn
