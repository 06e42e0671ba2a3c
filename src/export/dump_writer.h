// The DUMP writer: the whole database as one MySQL script.
#pragma once

namespace tablorn {

struct WriterContext;

// Writes a script that rebuilds the database in MySQL or MariaDB: every
// user table (not MSys* or USys* tables, not linked tables) dropped,
// created with its keys and indexes and filled with its rows by
// multi-row INSERT statements of `mod` rows, then every relationship as a
// foreign key. Reads the database of context.database itself through the
// built-in engine; what cannot be carried over is a comment in the
// script and a warning.
void ExportDump(const WriterContext& context);

}  // namespace tablorn
