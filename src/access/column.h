// A table's definition and its columns as the reader reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "access/column_types.h"

namespace tablorn::access {

// What a Complex column holds.
enum class ComplexKind : std::uint8_t { None, Attachment, MultiValue, VersionHistory, Unknown };

namespace detail {
// Where a column's value lives in a row.
struct ColumnStorage {
  std::uint16_t number = 0;       // position in the null mask
  std::uint16_t varIndex = 0;     // slot in the variable-offset table
  std::uint16_t fixedOffset = 0;  // offset in the fixed part
  std::uint16_t length = 0;       // declared length in bytes
  bool fixed = false;
  std::uint32_t complexId = 0;  // Complex: the column's id in MSysComplexColumns
  std::uint8_t extFlags = 0;
  std::uint32_t flatTable = 0;  // Complex: definition page of the table holding the values
};

// Where a table's rows live.
struct TableStorage {
  std::uint32_t usageMap = 0;  // row pointer of the map of the table's data pages
  std::uint16_t varColumns = 0;
};
}  // namespace detail

struct Column {
  std::string name;  // UTF-8
  ColumnKind kind = ColumnKind::Unknown;
  std::uint8_t typeCode = 0;   // as stored (kept for Unknown)
  std::uint16_t size = 0;      // Text: characters; fixed-size kinds: bytes; Memo, OLE: 0
  std::uint8_t precision = 0;  // Numeric
  std::uint8_t scale = 0;      // Numeric
  bool nullable = true;        // false for Yes/No and for columns with the Required property
  bool autoNumber = false;     // AutoNumber (Long increment or GUID)
  bool calculated = false;     // the stored value of a calculated column is read
  bool hyperlink = false;      // Memo holding a hyperlink
  std::string format;          // the Access Format property ("Short Date" ...), empty when none
  std::string expression;      // calculated columns: the Expression property
  std::string defaultValue;    // the DefaultValue property (an Access expression), empty when none
  std::string validationRule;  // the ValidationRule property, empty when none
  ComplexKind complexKind = ComplexKind::None;
  detail::ColumnStorage storage;
};

// What a logical index is for (its type byte in the definition).
enum class IndexKind : std::uint8_t { Plain = 0, PrimaryKey = 1, ForeignKey = 2 };

// One column of an index, in key order.
struct IndexColumn {
  int column = 0;  // index into TableDef::columns
  bool descending = false;
};

// A logical index: the named index Access shows, over one real index (the
// tree on disk, which several logical indexes may share).
struct Index {
  std::string name;  // UTF-8
  IndexKind kind = IndexKind::Plain;
  bool unique = false;       // the real index's unique flag (always set for a primary key)
  bool ignoreNulls = false;  // rows whose key is all NULL are left out of the tree
  bool required = false;     // the key columns may not be NULL
  int realIndex = 0;         // which real index of the table it uses
  std::vector<IndexColumn> columns;
};

// A table's definition as read from the file.
struct TableDef {
  std::string name;             // UTF-8, as in the catalog
  std::vector<Column> columns;  // in Access's column order
  std::vector<Index> indexes;   // the logical indexes, in the definition's order
  std::uint32_t definitionPage = 0;
  std::uint32_t rowCountHint = 0;  // the count kept in the definition
  bool system = false;
  std::string validationRule;  // the table's own ValidationRule property, empty when none
  detail::TableStorage storage;

  // Index of the column with this name (exact first, then ignoring the case
  // of A to Z), or -1.
  int ColumnIndex(std::string_view columnName) const;
};

}  // namespace tablorn::access
