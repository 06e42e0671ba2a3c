// Layout constants of Access database files, shared by the reader and tools/mkmdb.
#pragma once

// Layout constants of Access database files (Jet 3, Jet 4 and ACE), shared
// by the reader and by the test-database writer tools/mkmdb.

#include <cstdint>

namespace tablorn::access {

// The first byte of every page.
enum class PageType : std::uint8_t {
  kHeader = 0x00,
  kData = 0x01,
  kTableDefinition = 0x02,
  kIndexNode = 0x03,
  kIndexLeaf = 0x04,
  kUsageBitmap = 0x05,
};

// Column flags (byte 15 of a Jet 4 column entry, byte 13 in Jet 3).
inline constexpr std::uint8_t kColumnFixed = 0x01;
inline constexpr std::uint8_t kColumnUpdatable = 0x02;
inline constexpr std::uint8_t kColumnAutoLong = 0x04;
inline constexpr std::uint8_t kColumnAutoGuid = 0x40;
inline constexpr std::uint8_t kColumnHyperlink = 0x80;
// Extended column flags (byte 16, Jet 4 and later only).
inline constexpr std::uint8_t kColumnCompressedUnicode = 0x01;
inline constexpr std::uint8_t kColumnComplexKey = 0x08;
inline constexpr std::uint8_t kColumnCalculated = 0xC0;

// Row offsets on a data page: the low 13 bits are the offset.
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t kRowOverflowPointer = 0x4000;  // the row holds a pointer to the real row
inline constexpr std::uint16_t kRowDeleted = 0x8000;          // deleted, or the target of an overflow pointer

// The 12-byte reference to a memo or OLE value inside a row: length in the
// low 30 bits of the first word, where the value lives in the top two.
inline constexpr std::uint32_t kLongValueInline = 0x80000000u;
inline constexpr std::uint32_t kLongValueSingleRow = 0x40000000u;
inline constexpr std::uint32_t kLongValueKindMask = 0xC0000000u;
inline constexpr std::uint32_t kLongValueLengthMask = 0x3FFFFFFFu;
inline constexpr int kLongValueHeaderSize = 12;

// A calculated column's stored value sits in a 23-byte wrapper that gives
// its length at offset 16; the value follows at 20.
inline constexpr int kCalculatedLengthOffset = 16;
inline constexpr int kCalculatedDataOffset = 20;

// The header page: engine name, version byte, and the block from 0x18
// masked with a fixed RC4 key.
inline constexpr int kHeaderEngineOffset = 0x04;
inline constexpr int kHeaderVersionOffset = 0x14;
inline constexpr int kHeaderMaskedOffset = 0x18;
inline constexpr int kHeaderCodePageOffset = 0x3C;
inline constexpr int kHeaderDatabaseKeyOffset = 0x3E;
inline constexpr int kHeaderPasswordOffset = 0x42;
inline constexpr int kHeaderCreationDateOffset = 0x72;  // Jet 4 and later
inline constexpr int kHeaderSortOrderOffsetJet4 = 0x6E;
inline constexpr std::uint8_t kHeaderMaskKey[4] = {0xC7, 0xDA, 0x39, 0x6B};

// Index definitions follow the column names: one block per real index (the
// tree on disk), then one entry per logical index (the index Access names),
// then the logical indexes' names. A real index lists up to ten key columns
// as a column number (kIndexColumnUnused for an empty slot) and an order byte.
inline constexpr int kIndexColumnSlots = 10;
inline constexpr std::uint16_t kIndexColumnUnused = 0xFFFF;
inline constexpr std::uint8_t kIndexAscending = 0x01;  // Access writes 0x00 for descending
// Flags of a real index.
inline constexpr std::uint8_t kIndexUnique = 0x01;
inline constexpr std::uint8_t kIndexIgnoreNulls = 0x02;
inline constexpr std::uint8_t kIndexRequired = 0x08;

// Where the parts of the index definitions sit; Jet 4 and ACE pad both
// kinds of entry with bytes Jet 3 lacks.
struct IndexLayout {
  int realSize;            // bytes of one real index block
  int realColumnsOffset;   // the ten column slots (3 bytes each)
  int realUsageMapOffset;  // row pointer of the map of the index's pages
  int realFirstPageOffset;
  int realFlagsOffset;
  int logicalSize;  // bytes of one logical index entry
  int logicalNumberOffset;
  int logicalRealOffset;  // the real index it uses
  int logicalRelatedTypeOffset;
  int logicalRelatedIndexOffset;  // foreign keys: the other table's logical index, else -1
  int logicalRelatedPageOffset;   // foreign keys: the other table's definition page
  int logicalCascadeUpdatesOffset;
  int logicalCascadeDeletesOffset;
  int logicalTypeOffset;  // 1 primary key, 2 foreign key, 0 any other
};

// clang-format off
inline constexpr IndexLayout kJet3IndexLayout{39, 0, 30, 34, 38, 20, 0, 4, 8, 9, 13, 17, 18, 19};
inline constexpr IndexLayout kJet4IndexLayout{52, 4, 34, 38, 42, 28, 4, 8, 12, 13, 17, 21, 22, 23};
// clang-format on

// The catalog table MSysObjects always starts on page 2.
inline constexpr std::uint32_t kCatalogPage = 2;

// Everything that differs between Jet 3 and the later formats.
struct Layout {
  int pageSize;
  int headerMaskedSize;  // bytes of the masked header block
  int passwordSize;
  // Data pages.
  int rowCountOffset;  // the row offsets follow it
  // Rows: width of the column count, of the variable-column count and of
  // each variable-column offset.
  int rowCountWidth;
  // Table definition.
  int tdefRowCountOffset;
  int tdefMaxColumnsOffset;
  int tdefVarColumnsOffset;
  int tdefColumnCountOffset;
  int tdefIndexCountOffset;
  int tdefRealIndexCountOffset;
  int tdefUsageMapOffset;
  int tdefFirstEntryOffset;  // the real-index entries, then the columns
  int realIndexEntrySize;
  int columnEntrySize;
  int nameLengthWidth;
  // Offsets inside a column entry.
  int colNumberOffset;
  int colVarIndexOffset;
  int colIdOffset;
  int colMiscOffset;  // precision and scale, complex id
  int colFlagsOffset;
  int colExtFlagsOffset;  // -1: none
  int colFixedOffsetOffset;
  int colLengthOffset;
  // Usage map pages: bytes before the bitmap.
  int usageBitmapHeader;
};

// clang-format off
inline constexpr Layout kJet3Layout{
    2048, 126, 20,
    8, 1,
    12, 21, 23, 25, 27, 31, 35, 43, 8, 18, 1,
    1, 3, 5, 11, 13, -1, 14, 16,
    4,
};

inline constexpr Layout kJet4Layout{
    4096, 128, 40,
    12, 2,
    16, 41, 43, 45, 47, 51, 55, 63, 12, 25, 2,
    5, 7, 9, 11, 15, 16, 21, 23,
    4,
};
// clang-format on

}  // namespace tablorn::access
