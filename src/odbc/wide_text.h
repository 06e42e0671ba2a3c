// UTF-16 text from the driver converted to the system's character set.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace tablorn {

// Converts little-endian UTF-16 to a character set: transliterated
// where the code page offers a similar character, "?" where nothing fits
// (also for a broken surrogate or a trailing odd byte). The converter is
// opened on first use and kept for the life of the object.
class WideTextConverter {
 public:
  // `charset` is an iconv name, the system's code page's.
  explicit WideTextConverter(std::string charset) : charset_(std::move(charset)) {}
  ~WideTextConverter();
  WideTextConverter(const WideTextConverter&) = delete;
  WideTextConverter& operator=(const WideTextConverter&) = delete;

  // Appends the text of `utf16` (bytes) to `out`.
  void Append(std::string_view utf16, std::string& out);

 private:
  std::string charset_;
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace tablorn
