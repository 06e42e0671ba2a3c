// The program's entry point: locale, standard streams and the run.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>

#include "app/foreign_leaks.h"
#include "app/tablorn.h"
#include "format/regional_settings.h"

// Read by the leak checker of the sanitizer build only.
extern "C" const char* __lsan_default_suppressions() { return tablorn::kForeignLeakSuppressions; }

namespace {

// A standard stream that was closed keeps its number taken, by /dev/null
// opened for reading only: writes to it still fail as on a closed stream,
// and no file the program opens (the output, a database) can take its place
// and receive what is meant for the stream.
void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  // A file-size limit makes a write fail (EFBIG) instead of ending the
  // process, so that it is reported like any failed write.
  std::signal(SIGXFSZ, SIG_IGN);
  // The user's locale decides the code page and the number and date formats,
  // once, before anything else.
  std::setlocale(LC_ALL, "");
  const tablorn::RegionalSettings regional = tablorn::RegionalSettingsFromLocale();
  // Numbers are formatted and parsed by the program itself; the C library
  // and the driver work with the point as decimal symbol.
  std::setlocale(LC_NUMERIC, "C");

  tablorn::TTablorn application(argc, argv, regional);
  return application.Run();
}
