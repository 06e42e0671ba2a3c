// The error that carries a message for the user, and the kinds of failure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tablorn {

// What kind of failure an Error is; the run loop decides by it how the
// failure is reported and with which exit code.
enum class ErrorKind : uint8_t {
  kFailure,      // a failure with a message for the user, not yet placed
  kRunError,     // ends the run with the three-line error report: a failed
                 // export, a configuration file that does not exist
  kFileOpen,     // a file cannot be opened for reading
  kFileCreate,   // a file cannot be created
  kFileWrite,    // a file cannot be written
  kStreamWrite,  // standard output cannot be written
};

// The kind's name in reports ("Failure", "FileOpenError", ...).
std::string_view ErrorKindName(ErrorKind kind);

// A failure that carries one message text for the user and its kind.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, ErrorKind kind = ErrorKind::kFailure)
      : std::runtime_error(message), kind_(kind) {}
  ErrorKind Kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace tablorn
