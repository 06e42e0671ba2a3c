#include "app/custom_application.h"

#include <unistd.h>

#include <cstdio>

#include "app/console.h"
#include "app/failures.h"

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
// 255 bytes.
std::string UnexpectedFailureReport(const std::exception& failure) {
  const auto* unexpected = dynamic_cast<const UnexpectedFailure*>(&failure);
  std::string report = "Exception at ";
  report += unexpected != nullptr ? "DoRun" : "Run";
  report += ": ";
  report += unexpected != nullptr ? unexpected->Kind() : "Failure";
  const std::string message = failure.what();
  if (!message.empty()) report += ":\n" + message;
  if (report.back() != '.') report += '.';
  if (report.size() > 255) report.resize(255);
  return report;
}

}  // namespace

TCustomApplication::TCustomApplication(int argc, const char* const* argv)
    : ExeName(RunningProgramPath(argc > 0 ? argv[0] : nullptr)) {
  for (int i = 1; i < argc; ++i) FArgs.emplace_back(argv[i]);
}

void TCustomApplication::Run() {
  do {
    try {
      DoRun();
    } catch (const std::exception& failure) {
      HandleException(failure);
    }
  } while (!Terminated);
}

void TCustomApplication::HandleException(const std::exception& failure) {
  ShowException(failure);
  // A script must see that the run failed.
  ExitCode = 2;
  if (StopOnException) Terminate();
}

void TCustomApplication::ShowException(const std::exception& failure) {
  WriteLine(stdout, UnexpectedFailureReport(failure));
}

}  // namespace tablorn
