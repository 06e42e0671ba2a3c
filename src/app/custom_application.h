#pragma once

#include <exception>
#include <string>
#include <vector>

namespace tablorn {

// A small console-application base: the arguments, the run loop and the
// handling of a failure that escapes the run.
class TCustomApplication {
 public:
  TCustomApplication(int argc, const char* const* argv);
  virtual ~TCustomApplication() = default;

  // Calls DoRun until terminated; a failure that escapes it goes to
  // HandleException.
  void Run();

  // The number of arguments, the program itself not counted.
  virtual int GetParamCount() const { return static_cast<int>(FArgs.size()); }
  // Argument i (1-based); 0 is ExeName.
  const std::string& ParamStr(int i) const { return i == 0 ? ExeName : FArgs[i - 1]; }

  virtual void HandleException(const std::exception& failure);
  virtual void ShowException(const std::exception& failure);
  virtual void Terminate() { Terminated = true; }

  bool Terminated = false;
  bool StopOnException = false;
  std::string ExeName;  // the running program file, not argv[0]
  int ExitCode = 0;     // the process's exit code when the run loop returns

 protected:
  virtual void DoRun() = 0;

 private:
  std::vector<std::string> FArgs;
};

}  // namespace tablorn
