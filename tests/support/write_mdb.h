// Writing an Access file for a test from an mkmdb description.
#pragma once

#include <sstream>
#include <string>

#include "mkmdb/description.h"

namespace tablorn::test {

// Writes an Access file at `path` from an mkmdb description (see
// tools/mkmdb/README.md). Users link mkmdb_lib.
inline void WriteMdb(const std::string& description, const std::string& path) {
  std::istringstream in(description);
  mkmdb::WriteDescription(in, path);
}

}  // namespace tablorn::test
