// Shortening the nr12 column's value to twelve characters.
#include "export/nr12.h"

#include "export/names.h"

namespace tablorn {
namespace {

std::string Identifier(std::string_view text, const CodePage& codePage) {
  return StrToIdentifier(StrToASCII(text, codePage), idNoLeadingDigit, 128, codePage);
}

// `count` characters from the 1-based `index`; an index below 1 counts as 1
// without shortening the count.
std::string_view Copy(std::string_view s, long index, long count) {
  if (index < 1) index = 1;
  if (index > static_cast<long>(s.size()) || count <= 0) return {};
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

}  // namespace

std::string ShortenNr12(std::string_view text, const CodePage& codePage) {
  std::string whole = Identifier(text, codePage);
  if (whole.size() <= 12) return whole;

  const std::string first = Identifier(FieldInStr(text, 1, ' ', codePage), codePage);
  const std::string last = Identifier(FieldInStr(text, -1, ' ', codePage), codePage);
  const long a = static_cast<long>(first.size());
  const long b = static_cast<long>(last.size());
  if (b >= 12) return std::string(Copy(last, b - 12, 12));
  if (b >= 1) return std::string(Copy(first, 1, 12 - b)) + last;
  return std::string(Copy(first, 1, 6)).append(Copy(first, a - 6, 6));
}

}  // namespace tablorn
