#include <clocale>

#include "app/foreign_leaks.h"
#include "app/tablorn.h"
#include "format/format_settings.h"
#include "ulib/codepage.h"

// Read by the leak checker of the sanitizer build only.
extern "C" const char* __lsan_default_suppressions() { return tablorn::kForeignLeakSuppressions; }

int main(int argc, char** argv) {
  // The user's locale decides the code page and the number and date formats,
  // once, before anything else.
  std::setlocale(LC_ALL, "");
  tablorn::SetSystemCodePage(tablorn::CodePageFromLocale());
  tablorn::SetFormatSettings(tablorn::FormatSettingsFromLocale());
  // Numbers are formatted and parsed by the program itself; the C library
  // and the driver work with the point as decimal symbol.
  std::setlocale(LC_NUMERIC, "C");

  tablorn::TTablorn application(argc, argv);
  return application.Run();
}
