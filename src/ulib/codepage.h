// The system's code page: how bytes above 127 are read and which character set texts are in.
#pragma once

#include <string>

namespace tablorn {

// How bytes above 127 are read by the string routines: as single bytes of a
// Windows-1252-like code page, or as UTF-8 sequences.
enum class TextMode { SingleByte, Utf8 };

// The system's code page: chosen once at start-up from the locale and
// passed to every routine that reads or writes characters.
struct CodePage {
  TextMode mode = TextMode::Utf8;
  std::string charset = "UTF-8";  // iconv name of the locale's character set

  bool operator==(const CodePage&) const = default;
};

// The code page of the current locale (call after setlocale). The C/POSIX
// locale counts as UTF-8.
CodePage CodePageFromLocale();

}  // namespace tablorn
