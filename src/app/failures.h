// The errors of the file system that a run reports, with the system's reason.
#pragma once

#include <cstring>
#include <string>

#include "ulib/error.h"

namespace tablorn {

// ": " and the system's text for `error` (an errno value), so that a report
// says why a file could not be used; empty when no reason is known (0).
inline std::string SystemReason(int error) {
  if (error == 0) return {};
  return std::string(": ") + std::strerror(error);
}

// Failures of the file system, reported by the run loop as unexpected
// failures with their kind; `error` is the errno of the failing call.
inline Error FileOpenError(const std::string& path, int error) {
  return Error("Unable to open file \"" + path + "\"" + SystemReason(error), ErrorKind::kFileOpen);
}

inline Error FileCreateError(const std::string& path, int error) {
  return Error("Unable to create file \"" + path + "\"" + SystemReason(error), ErrorKind::kFileCreate);
}

inline Error FileWriteError(const std::string& path, int error) {
  return Error("Unable to write file \"" + path + "\"" + SystemReason(error), ErrorKind::kFileWrite);
}

}  // namespace tablorn
