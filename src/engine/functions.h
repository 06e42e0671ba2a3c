#pragma once

struct sqlite3;

namespace tablorn::engine {

// Registers on `db` what translated statements need: the collation
// "access" (text compared without regard to case, accents next to their
// base letter) and Access's functions and aggregates with Access's rules.
// Throws tablorn::Error when SQLite refuses one.
void RegisterAccessFunctions(sqlite3* db);

}  // namespace tablorn::engine
