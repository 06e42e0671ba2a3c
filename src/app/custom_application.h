// A small console-application base: the arguments, the run loop and the exit codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ulib/error.h"

namespace tablorn {

// The exit codes of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitHelp = 1;     // the help was shown
inline constexpr int kExitFailure = 2;  // a failure was reported; nothing was written

// A small console-application base: the arguments, the run loop and the
// report of a failure that escapes the run.
class TCustomApplication {
 public:
  TCustomApplication(int argc, const char* const* argv);
  virtual ~TCustomApplication() = default;

  // Runs DoRun once and returns the process's exit code. A failure that
  // escapes it goes to HandleException, which reports it and gives the
  // exit code: the only place besides DoRun that decides one.
  int Run();

  // The number of arguments, the program itself not counted.
  int GetParamCount() const { return static_cast<int>(args_.size()); }
  // Argument i (1-based); 0 is ExeName.
  const std::string& ParamStr(int i) const { return i == 0 ? exeName_ : args_[static_cast<size_t>(i - 1)]; }
  // The running program file, not argv[0].
  const std::string& ExeName() const { return exeName_; }

 protected:
  // The run sequence; returns the exit code of a run that ends normally.
  virtual int DoRun() = 0;
  // Reports a failure that escaped DoRun and returns the exit code.
  virtual int HandleException(ErrorKind kind, std::string_view message);
  // The unexpected-failure report on standard output and standard error.
  void ShowException(ErrorKind kind, std::string_view message);

 private:
  std::string exeName_;
  std::vector<std::string> args_;
};

}  // namespace tablorn
