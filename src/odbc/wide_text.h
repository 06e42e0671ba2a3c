#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace tablorn {

// Converts little-endian UTF-16 to the system's code page: transliterated
// where the code page offers a similar character, "?" where nothing fits
// (also for a broken surrogate or a trailing odd byte). The converter is
// opened on first use and kept for the life of the object.
class WideTextConverter {
 public:
  WideTextConverter() = default;
  ~WideTextConverter();
  WideTextConverter(const WideTextConverter&) = delete;
  WideTextConverter& operator=(const WideTextConverter&) = delete;

  // Appends the text of `utf16` (bytes) to `out`.
  void Append(std::string_view utf16, std::string& out);

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace tablorn
