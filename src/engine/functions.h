// Access's functions and collation, registered on a SQLite connection.
#pragma once

#include "format/regional_settings.h"

struct sqlite3;

namespace tablorn::engine {

// Registers on `db` what translated statements need: the collation
// "access" (text compared without regard to case, accents next to their
// base letter) and Access's functions and aggregates with Access's rules.
// The functions read `regional` (its texts in UTF-8, as every text inside
// SQLite), which must outlive the connection. Throws tablorn::Error when
// SQLite refuses one.
void RegisterAccessFunctions(sqlite3* db, const RegionalSettings& regional);

}  // namespace tablorn::engine
