// Comparing texts as Access does: without letter case, accents next to their letter.
#pragma once

#include <string_view>

namespace tablorn::engine::detail {

// Access compares text without regard to letter case; accented letters sort
// next to their base letter (but are not equal to it).
struct CharKey {
  char32_t primary;    // lower case, accents removed
  char32_t secondary;  // lower case
  auto operator<=>(const CharKey&) const = default;
};

CharKey KeyOf(char32_t cp);
char32_t LowerCase(char32_t cp);
char32_t UpperCase(char32_t cp);

// <0, 0 or >0. Equal exactly when the texts differ at most in letter case.
int CompareText(std::string_view a, std::string_view b);
inline bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

}  // namespace tablorn::engine::detail
