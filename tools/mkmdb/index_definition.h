// A table's index definitions as Access lays them out in the table definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tablorn::mkmdb {

enum class IndexKind : std::uint8_t { kPlain = 0, kPrimary = 1, kForeign = 2 };

struct IndexColumn {
  int column = 0;  // the column's number in the table
  bool descending = false;
};

// One logical index (the index Access names). Foreign-key indexes are the
// two ends of an enforced relationship: Access gives the foreign side the
// relationship's name and the primary side a hidden ".rB"-style name.
struct IndexSpec {
  std::string name;  // UTF-8
  IndexKind kind = IndexKind::kPlain;
  bool unique = false;  // always true for a primary key
  std::vector<IndexColumn> columns;
  // Foreign-key indexes only.
  std::uint8_t side = 0;           // 1: this table is the primary side, 2: the foreign side
  std::int32_t relatedIndex = -1;  // the other end's logical index number
  std::uint32_t relatedPage = 0;   // the other table's definition page
  bool cascadeUpdates = false;
  bool cascadeDeletes = false;
};

// The index parts of a Jet 4 table definition. Logical indexes share a real
// index (the tree) when their columns, orders and uniqueness agree, as a
// foreign key shares the index of its columns; each logical index's number
// is its place in `specs`, and the entries are written sorted by name, as
// Access writes them.
struct EncodedIndexes {
  std::uint32_t realCount = 0;
  std::uint32_t logicalCount = 0;
  std::string realCounts;   // the 12-byte entries before the columns
  std::string definitions;  // real index blocks, logical entries and names, after the column names
};

// `rootPages`: one page per real index, in real-index order, that holds an
// empty leaf of its tree; RealIndexCount tells how many.
std::uint32_t RealIndexCount(const std::vector<IndexSpec>& specs);
EncodedIndexes EncodeIndexes(const std::vector<IndexSpec>& specs, const std::vector<std::uint32_t>& rootPages,
                             std::uint64_t rowCount);

// The page of an empty index leaf whose table definition is on `tdefPage`.
void FillEmptyLeaf(std::uint8_t* page, std::uint32_t tdefPage);

}  // namespace tablorn::mkmdb
