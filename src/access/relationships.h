// The relationships between tables (MSysRelationships) and the linked tables of the catalog.
#pragma once

#include <string>
#include <vector>

#include "access/database.h"

namespace tablorn::access {

// MSysRelationships' grbit flags.
inline constexpr int kRelationUnique = 0x1;
inline constexpr int kRelationDontEnforce = 0x2;
inline constexpr int kRelationInherited = 0x4;  // held in a linked database
inline constexpr int kRelationUpdateCascade = 0x100;
inline constexpr int kRelationDeleteCascade = 0x1000;

// One relationship: the rows of one szRelationship, in icolumn order. The
// foreign side (szObject) refers to the primary side (szReferencedObject).
struct Relationship {
  std::string name;
  std::string table;                 // the foreign side
  std::vector<std::string> columns;  // its columns, in key order
  std::string referencedTable;       // the primary side
  std::vector<std::string> referencedColumns;
  int flags = 0;  // grbit
  bool Enforced() const { return (flags & kRelationDontEnforce) == 0; }
  bool CascadesUpdates() const { return (flags & kRelationUpdateCascade) != 0; }
  bool CascadesDeletes() const { return (flags & kRelationDeleteCascade) != 0; }
};

// Every relationship of the file, in the order of their first rows; none
// when the file has no MSysRelationships. A relationship whose rows
// disagree (column count, tables) is still given with the rows it has.
std::vector<Relationship> ReadRelationships(const Database& database);

// A linked table of the catalog: its name in this file and where it lives.
struct LinkedTable {
  std::string name;
  std::string source;  // the linked database or connection text, when the catalog keeps it
  bool odbc = false;
};

std::vector<LinkedTable> ReadLinkedTables(const Database& database);

}  // namespace tablorn::access
