// Leak-check suppressions for the drivers that the sanitizer build loads at run time.
#pragma once

namespace tablorn {

// Leak-check suppressions for the sanitizer build: the ODBC driver manager
// and the Access driver (with the glib it brings) are loaded at run time,
// are not built with the sanitizer and do not free all they allocate.
inline constexpr const char* kForeignLeakSuppressions =
    "leak:libodbc.so\n"
    "leak:libmdbodbc\n"
    "leak:libmdbsql\n"
    "leak:libmdb.so\n"
    "leak:libglib-2.0\n";

}  // namespace tablorn
