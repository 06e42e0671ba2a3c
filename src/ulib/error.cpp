// The names of the error kinds.
#include "ulib/error.h"

namespace tablorn {

std::string_view ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kFailure: return "Failure";
    case ErrorKind::kRunError: return "RunError";
    case ErrorKind::kFileOpen: return "FileOpenError";
    case ErrorKind::kFileCreate: return "FileCreateError";
    case ErrorKind::kFileWrite: return "FileWriteError";
    case ErrorKind::kStreamWrite: return "StreamWriteError";
  }
  return "Failure";
}

}  // namespace tablorn
