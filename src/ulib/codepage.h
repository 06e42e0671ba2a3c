#pragma once

#include <string>

namespace tablorn {

// How bytes above 127 are read by the string routines: as single bytes of a
// Windows-1252-like code page, or as UTF-8 sequences.
enum class TextMode { SingleByte, Utf8 };

// The system's code page: chosen once at start-up from the locale, switched
// explicitly by tests.
struct CodePage {
  TextMode mode = TextMode::Utf8;
  std::string charset = "UTF-8";  // iconv name of the locale's character set
};

// The code page of the current locale (call after setlocale). The C/POSIX
// locale counts as UTF-8.
CodePage CodePageFromLocale();

const CodePage& SystemCodePage();
void SetSystemCodePage(const CodePage& codePage);

inline bool IsUtf8Mode() { return SystemCodePage().mode == TextMode::Utf8; }

}  // namespace tablorn
