#pragma once

#include <string>

namespace tablorn::test {

// Writes an mkmdb description (see tools/mkmdb/README.md) to an Access
// file at `path`.
void WriteDatabase(const std::string& description, const std::string& path);

// Gives a Jet 4 file a database password, stored as Access stores it.
void SetJet4Password(const std::string& path, const std::u16string& password);

}  // namespace tablorn::test
