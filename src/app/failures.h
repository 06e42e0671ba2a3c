#pragma once

#include <stdexcept>
#include <string>

namespace tablorn {

// A failure that escapes the run sequence: shown as the unexpected-failure
// report instead of the error report.
class UnexpectedFailure : public std::runtime_error {
 public:
  UnexpectedFailure(const char* kind, const std::string& message) : std::runtime_error(message), FKind(kind) {}
  const char* Kind() const { return FKind; }

 private:
  const char* FKind;
};

inline UnexpectedFailure FileOpenError(const std::string& path) {
  return UnexpectedFailure("FileOpenError", "Unable to open file \"" + path + "\"");
}

inline UnexpectedFailure FileCreateError(const std::string& path) {
  return UnexpectedFailure("FileCreateError", "Unable to create file \"" + path + "\"");
}

inline UnexpectedFailure FileWriteError(const std::string& path) {
  return UnexpectedFailure("FileWriteError", "Unable to write file \"" + path + "\"");
}

}  // namespace tablorn
