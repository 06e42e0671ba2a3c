// The password of an Access file checked for the ODBC route, whose Access driver ignores it.
#pragma once

#include <string>

namespace tablorn {

// Checks `password` against the one stored in the header of the Access
// file `path`, as the built-in reader does before it reads a page: the
// Access ODBC driver reads a protected file whatever password it is sent.
// Throws the reader's error ("wrong database password", "the database has a
// password; give it with --password", or what else is wrong with the
// header). A file that does not begin like an Access database is left to
// the driver.
void CheckDatabasePassword(const std::string& path, const std::string& password);

}  // namespace tablorn
