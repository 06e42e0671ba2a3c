// The run loop and the report of a failure that escapes it.
#include "app/custom_application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "app/console.h"

namespace tablorn {
namespace {

std::string RunningProgramPath(const char* fallback) {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return fallback != nullptr ? fallback : "";
  path.resize(static_cast<size_t>(n));
  return path;
}

// The report's text: location, kind, message, a closing full stop, at most
// 255 bytes. Failures of the file system are raised by the run sequence
// itself; any other failure is known only to the run loop.
std::string UnexpectedFailureReport(ErrorKind kind, std::string_view message) {
  const bool fromRunSequence = kind != ErrorKind::kFailure && kind != ErrorKind::kRunError;
  std::string report = "Exception at ";
  report += fromRunSequence ? "DoRun" : "Run";
  report += ": ";
  report += ErrorKindName(fromRunSequence ? kind : ErrorKind::kFailure);
  if (!message.empty()) report.append(":\n").append(message);
  if (report.back() != '.') report += '.';
  if (report.size() > 255) report.resize(255);
  return report;
}

// Both descriptors lead to the same file (a terminal, or 2>&1).
bool SameOpenFile(int a, int b) {
  struct stat first;
  struct stat second;
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

TCustomApplication::TCustomApplication(int argc, const char* const* argv)
    : exeName_(RunningProgramPath(argc > 0 ? argv[0] : nullptr)) {
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
}

int TCustomApplication::Run() {
  try {
    return DoRun();
  } catch (const Error& failure) {
    return HandleException(failure.Kind(), failure.what());
  } catch (const std::exception& failure) {
    return HandleException(ErrorKind::kFailure, failure.what());
  }
}

int TCustomApplication::HandleException(ErrorKind kind, std::string_view message) {
  ShowException(kind, message);
  // A script must see that the run failed.
  return kExitFailure;
}

void TCustomApplication::ShowException(ErrorKind kind, std::string_view message) {
  const std::string report = UnexpectedFailureReport(kind, message);
  WriteLine(stdout, report);
  // Standard output that cannot take the report (full, closed) must not
  // swallow it, and a user who reads only standard error, where every other
  // failure is reported, must see it too; once where both are one file.
  const bool stdoutFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (stdoutFailed || !SameOpenFile(STDOUT_FILENO, STDERR_FILENO)) WriteLine(stderr, report);
}

}  // namespace tablorn
