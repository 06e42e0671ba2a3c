// Whether a file is an Access database or a configuration file, from its first bytes.
#pragma once

#include <string>

namespace tablorn {

// What a file named as the database or as the configuration is, from its
// first bytes; for telling a user who mixed the two up. Only regular files
// are looked at; anything that cannot be read is neither.

// The file begins like an Access database (Jet or ACE).
bool IsAccessDatabaseFile(const std::string& path);

// The file is not an Access database and reads as a configuration file: a
// section holds a key that names an option.
bool IsConfigurationFile(const std::string& path);

}  // namespace tablorn
