#include "export/output_type.h"

#include "ulib/text.h"

namespace tablorn {

bool HasTypeWord(std::string_view type, std::string_view word) {
  if (word.size() > type.size()) return false;
  for (size_t at = 0; at + word.size() <= type.size(); ++at) {
    if (SameTextAscii(type.substr(at, word.size()), word)) return true;
  }
  return false;
}

bool NamesAWriter(std::string_view type) {
  return HasTypeWord(type, "APPEND") || HasTypeWord(type, "TAB") || HasTypeWord(type, "INSERT");
}

}  // namespace tablorn
