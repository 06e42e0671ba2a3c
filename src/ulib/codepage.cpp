// The system's code page, read from the locale.
#include "ulib/codepage.h"

#include <langinfo.h>

namespace tablorn {
namespace {

// Upper case of A to Z only: the locale's own toupper (Turkish, for one)
// may map "i" elsewhere.
std::string Normalized(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return out;
}

}  // namespace

CodePage CodePageFromLocale() {
  const char* codeset = nl_langinfo(CODESET);
  std::string charset = codeset != nullptr ? codeset : "";
  const std::string key = Normalized(charset);
  // 7-bit ASCII (the C/POSIX locale) is read as UTF-8, as modern tools do.
  if (key.empty() || key == "ANSIX3.41968" || key == "ASCII" || key == "USASCII" || key == "UTF8") {
    return CodePage{TextMode::Utf8, "UTF-8"};
  }
  return CodePage{TextMode::SingleByte, charset};
}

}  // namespace tablorn
