#pragma once

#include <string>

#include "ulib/error.h"

namespace tablorn {

// Failures of the file system, reported by the run loop as unexpected
// failures with their kind.
inline Error FileOpenError(const std::string& path) {
  return Error("Unable to open file \"" + path + "\"", ErrorKind::kFileOpen);
}

inline Error FileCreateError(const std::string& path) {
  return Error("Unable to create file \"" + path + "\"", ErrorKind::kFileCreate);
}

inline Error FileWriteError(const std::string& path) {
  return Error("Unable to write file \"" + path + "\"", ErrorKind::kFileWrite);
}

}  // namespace tablorn
