// Writing a table's rows, long values, definition and usage map.
#include "mkmdb/table_writer.h"

#include <algorithm>
#include <cstring>

#include "mkmdb/value_encoding.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::mkmdb {
namespace {

// Turns rows given as text into Access row bytes, packs them into data pages as they arrive, and
// then writes the table definition that describes them. The constructor fixes the column layout
// and the definition's page number. AddRow encodes a row into buffers reused across rows and
// copies it to the open data page; long values that do not stay in the row go to pages of their
// own. FinishRows writes out the open pages and stores the usage maps, and it has to run before
// the definition is built, because the definition records the row count and the map pointers.
constexpr std::uint32_t kStructureTag = 1625;
constexpr int kColumnEntrySize = access::kJet4Layout.columnEntrySize;
constexpr int kColumnsStart = access::kJet4Layout.tdefFirstEntryOffset;
constexpr int kMaxColumns = 255;
constexpr int kMaxNameUnits = 64;
constexpr std::size_t kLongValueHeader = access::kLongValueHeaderSize;
// Longest memo or OLE value kept inside its row when the row has room.
constexpr std::size_t kInlineLongValueMax = 1024;
// A chained long value keeps a 4-byte pointer to the next piece in each row.
constexpr std::size_t kChainPiece = kMaxRowSize - 4;
// The length field of a long value keeps its kind in the top byte.
constexpr std::size_t kMaxLongValue = 0xFFFFFF;

// Length in bytes for the column's definition entry. Text is stored as UTF-16, so a Text column of
// size 50 yields 100. Memo and OLE columns report 0, as their length belongs to each value.
int ColumnLength(const Column& c) {
  switch (c.type) {
    case ColumnType::kText: return 2 * c.size;
    case ColumnType::kYesNo: return 1;
    case ColumnType::kMemo:
    case ColumnType::kOle: return 0;
    default: return FixedSize(c.type);
  }
}

// The limit counts UTF-16 units, so a character beyond U+FFFF uses up two of the 64. AppendUtf16
// throws on malformed UTF-8, which rejects such names as well.
void CheckName(const std::string& name, const std::string& what) {
  std::string utf16;
  const std::size_t units = AppendUtf16(name, utf16);
  if (units == 0 || units > kMaxNameUnits) {
    throw Error(what + " name \"" + name + "\" must have 1 to 64 characters");
  }
  for (char c : name) {
    // The cast keeps bytes of multi-byte UTF-8 characters at 128 or above; with a signed char they
    // would be negative and be taken for control characters.
    if (static_cast<unsigned char>(c) < 32) throw Error(what + " name \"" + name + "\" holds a control character");
  }
}

// A reader takes text that starts with the bytes FF FE as compressed text.
void CheckNotMarked(const std::string& utf16, const Column& column) {
  // U+FEFF in little-endian UTF-16 is exactly these two bytes. Only the start of the text matters;
  // the same character further on is accepted.
  if (utf16.size() >= 2 && static_cast<unsigned char>(utf16[0]) == 0xFF &&
      static_cast<unsigned char>(utf16[1]) == 0xFE) {
    throw Error("column \"" + column.name + "\": text starting with U+FEFF cannot be stored");
  }
}

}  // namespace

// Fixed columns get a byte offset into the row's fixed area, the others a running index, both in
// column order. Long, Text, Double gives the Long offset 0, the Double offset 4 and the Text
// var_index 0.
TableWriter::TableWriter(PageFile& file, MapStore& maps, std::string name, std::vector<Column> columns,
                         bool system_table, std::uint32_t tdef_page)
    : file_(file), maps_(maps), name_(std::move(name)), system_table_(system_table) {
  CheckName(name_, "table");
  if (columns.empty() || columns.size() > kMaxColumns) {
    throw Error("table \"" + name_ + "\" must have 1 to 255 columns");
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    CheckName(columns[i].name, "column");
    for (std::size_t j = 0; j < i; ++j) {
      // Earlier names are read from layout_, since the entries of columns before i have been moved
      // from.
      if (SameTextAscii(columns[i].name, layout_[j].column.name)) {
        throw Error("table \"" + name_ + "\" has two columns named \"" + columns[i].name + "\"");
      }
    }
    ColumnLayout l;
    l.column = std::move(columns[i]);
    l.number = static_cast<int>(i);
    if (IsFixed(l.column.type)) {
      l.fixed_offset = fixed_size_;
      fixed_size_ += FixedSize(l.column.type);
    } else {
      l.var_index = var_count_++;
    }
    layout_.push_back(std::move(l));
  }
  // The definition's first page is fixed now (data pages name it); any
  // continuation pages are taken when it is written.
  tdef_page_ = tdef_page != 0 ? tdef_page : file_.Allocate();
  col_bytes_.resize(layout_.size());
  present_.resize(layout_.size());
}

// row_count_ counts the rows already placed, so adding 1 gives the 1-based number of the row in
// progress.
void TableWriter::Fail(const std::string& message) const {
  throw Error("table \"" + name_ + "\", row " + std::to_string(row_count_ + 1) + ": " + message);
}

// Takes one value per column, in column order. A value that does not parse throws in the first
// pass of EncodeRow, before any page is touched, so the row is neither placed nor counted.
void TableWriter::AddRow(std::span<const FieldText> values) {
  if (values.size() != layout_.size()) {
    Fail(std::to_string(values.size()) + " values for " + std::to_string(layout_.size()) + " columns");
  }
  // Errors from encoding name at most the column; catching them here adds the table and the row
  // number.
  try {
    EncodeRow(values);
  } catch (const Error& e) {
    Fail(e.what());
  }
  PlaceRow();
  ++row_count_;
}

// Builds row_ as column count, fixed area, variable data, offset table, count of variable columns,
// null mask. For a Long 7 and a Text "ab" this is 02 00, 07 00 00 00, 61 00 62 00, then end offset
// 10, start offset 6, variable count 1 and mask 03: 17 bytes in all.
void TableWriter::EncodeRow(std::span<const FieldText> values) {
  const std::size_t columns = layout_.size();
  // One bit per column, rounded up to whole bytes: 8 columns need one byte, 9 need two.
  const std::size_t mask_size = (columns + 7) / 8;
  row_.assign(2 + static_cast<std::size_t>(fixed_size_), '\0');
  Store16(reinterpret_cast<std::uint8_t*>(row_.data()), static_cast<std::uint32_t>(columns));
  mask_.assign(mask_size, 0);
  // Points into row_, so it holds only until row_ grows. Pass 1 writes through it and appends
  // nothing; the appending starts in pass 2.
  auto* fixed = reinterpret_cast<std::uint8_t*>(row_.data()) + 2;

  // Pass 1: fixed values into place, variable values into their bytes.
  std::size_t size = row_.size() + mask_size + (var_count_ ? 2 + 2 * (static_cast<std::size_t>(var_count_) + 1) : 0);
  // size starts with everything whose length is known in advance: the fixed part, the mask and the
  // offset table. The loop adds the text bytes and one header per long value.
  for (std::size_t i = 0; i < columns; ++i) {
    const ColumnLayout& l = layout_[i];
    const Column& c = l.column;
    FieldText v = values[i];
    // An empty field of a number, date or GUID column stands for NULL.
    if (v && v->empty() && c.type != ColumnType::kText && c.type != ColumnType::kMemo && c.type != ColumnType::kOle) {
      v = std::nullopt;
    }
    present_[i] = v.has_value();
    // The value of a Yes/No column is its mask bit, set for true and clear for false, which leaves
    // no way to express NULL. An empty field has become NULL above and is rejected here too.
    if (c.type == ColumnType::kYesNo) {
      if (!v) throw Error("column \"" + c.name + "\": a Yes/No value cannot be NULL");
      present_[i] = ParseYesNo(*v);
    } else if (IsFixed(c.type)) {
      // A NULL leaves its slot filled with zeros. The slot still takes its space, so the offsets
      // of the other fixed columns hold for every row.
      if (v) EncodeFixed(c, *v, fixed + l.fixed_offset);
    } else {
      std::string& bytes = col_bytes_[i];
      // The buffer still holds the value of an earlier row, so it is emptied even when this value
      // is NULL.
      bytes.clear();
      if (!v) continue;
      if (c.type == ColumnType::kOle) {
        bytes = DecodeHex(*v);
      } else {
        const std::size_t units = AppendUtf16(*v, bytes);
        CheckNotMarked(bytes, c);
        if (c.type == ColumnType::kText && units > static_cast<std::size_t>(c.size)) {
          throw Error("column \"" + c.name + "\": text longer than " + std::to_string(c.size) + " characters");
        }
      }
      // Text has to stay in the row and counts in full. A long value can move to other pages, so
      // only its header is certain to take space here.
      if (c.type == ColumnType::kText) {
        size += bytes.size();
      } else {
        if (bytes.size() > kMaxLongValue) throw Error("column \"" + c.name + "\": value longer than 16 MB");
        size += kLongValueHeader;
      }
    }
    // A set bit means the column has a value. Column 10 uses bit 2 of mask byte 1.
    if (present_[i]) mask_[static_cast<std::size_t>(l.number) / 8] |= static_cast<std::uint8_t>(1 << (l.number % 8));
  }
  // This is the smallest form of the row, with every long value moved out. Checking it before pass
  // 2 means a row that cannot fit leaves no long values behind on pages.
  if (size > static_cast<std::size_t>(kMaxRowSize)) {
    throw Error("row too long (" + std::to_string(size) + " bytes, at most " + std::to_string(kMaxRowSize) + ")");
  }

  // Pass 2: variable values in column order; a short long value stays in
  // the row while the row has room, a longer one goes to long-value pages.
  var_offsets_.clear();
  for (std::size_t i = 0; i < columns && var_count_ > 0; ++i) {
    const ColumnLayout& l = layout_[i];
    if (l.var_index < 0) continue;
    // A NULL column records an offset too, equal to that of the next column or to the end of data,
    // so the table has one entry per variable column.
    var_offsets_.push_back(static_cast<int>(row_.size()));
    if (!present_[i]) continue;
    const std::string& bytes = col_bytes_[i];
    if (l.column.type == ColumnType::kText) {
      row_ += bytes;
      continue;
    }
    // Holds the length with its kind, then a row pointer for values stored elsewhere. Bytes not
    // set below stay zero.
    std::uint8_t header[kLongValueHeader] = {};
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // The header is already part of size, so only the value's bytes are added. Columns are served
    // in order: an early memo may use up the free room and push a later one out to a page.
    if (bytes.size() <= kInlineLongValueMax && size + bytes.size() <= static_cast<std::size_t>(kMaxRowSize)) {
      Store32(header, length | access::kLongValueInline);
      size += bytes.size();
      row_.append(reinterpret_cast<const char*>(header), sizeof header);
      row_ += bytes;
      continue;
    }
    if (bytes.size() <= static_cast<std::size_t>(kMaxRowSize)) {
      Store32(header, length | access::kLongValueSingleRow);
      Store32(header + 4, StoreSinglePage(bytes));
    } else {
      // A length without a kind flag marks a chained value, one too long for a single row.
      Store32(header, length);
      Store32(header + 4, StoreChain(bytes));
    }
    row_.append(reinterpret_cast<const char*>(header), sizeof header);
  }
  if (var_count_ > 0) {
    // Offsets from the end backwards: end of data, last column ... first.
    std::uint8_t two[2];
    // Has to be read before the table itself is appended, as row_.size() is the end of the data
    // only at this point.
    Store16(two, static_cast<std::uint32_t>(row_.size()));
    row_.append(reinterpret_cast<const char*>(two), 2);
    for (auto it = var_offsets_.rbegin(); it != var_offsets_.rend(); ++it) {
      Store16(two, static_cast<std::uint32_t>(*it));
      row_.append(reinterpret_cast<const char*>(two), 2);
    }
    Store16(two, static_cast<std::uint32_t>(var_count_));
    row_.append(reinterpret_cast<const char*>(two), 2);
  }
  row_.append(reinterpret_cast<const char*>(mask_.data()), mask_.size());
}

// Values from different rows share one open page. When a value does not fit, that page is written
// and a new one begun; the room left on the old page is not used again. The caller passes at most
// kMaxRowSize bytes. The page number is taken when the page is opened, so the pointer returned is
// valid before the page is written.
std::uint32_t TableWriter::StoreSinglePage(std::string_view bytes) {
  if (!lval_open_ || !lval_page_.Fits(bytes.size())) {
    if (lval_open_) file_.Write(lval_page_number_, lval_page_.Finish());
    lval_page_.ResetLongValue();
    lval_page_number_ = file_.Allocate();
    lval_open_ = true;
  }
  const int row = lval_page_.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return RowPointer(lval_page_number_, row);
}

std::uint32_t TableWriter::StoreChain(std::string_view bytes) {
  // Each piece fills a page of its own; the pages are consecutive, so every
  // piece knows where the next one lives.
  const auto pieces = static_cast<std::uint32_t>((bytes.size() + kChainPiece - 1) / kChainPiece);
  // The count is rounded up, so a value of kChainPiece + 1 bytes takes two pages. They are
  // allocated in one call to get consecutive numbers.
  const std::uint32_t first = file_.Allocate(pieces);
  RowPage page;
  for (std::uint32_t k = 0; k < pieces; ++k) {
    // substr cuts the last piece to what is left.
    const std::string_view piece = bytes.substr(k * kChainPiece, kChainPiece);
    scratch_.assign(4, '\0');
    // Each page holds a single row, so the next piece is row 0 of the next page. A zero pointer
    // ends the chain.
    Store32(reinterpret_cast<std::uint8_t*>(scratch_.data()), k + 1 < pieces ? RowPointer(first + k + 1, 0) : 0);
    scratch_ += piece;
    page.ResetLongValue();
    page.Add(reinterpret_cast<const std::uint8_t*>(scratch_.data()), scratch_.size());
    file_.Write(first + k, page.Finish());
  }
  return RowPointer(first, 0);
}

// Rows fill one page at a time, in the order they are added. data_pages_ grows as pages are
// allocated and later becomes the usage map, which expects ascending numbers.
void TableWriter::PlaceRow() {
  if (!data_open_ || !data_page_.Fits(row_.size())) {
    if (data_open_) file_.Write(data_page_number_, data_page_.Finish());
    data_page_.ResetData(tdef_page_);
    data_page_number_ = file_.Allocate();
    data_pages_.push_back(data_page_number_);
    data_open_ = true;
  }
  data_page_.Add(reinterpret_cast<const std::uint8_t*>(row_.data()), row_.size());
}

std::uint32_t TableWriter::Finish() {
  FinishRows();
  return WriteDefinition();
}

void TableWriter::FinishRows() {
  // WriteDefinition calls this again, so a second call must do nothing; otherwise the maps would
  // be stored twice. All rows have to be added before the first call, since the usage map lists
  // only the data pages known by then.
  if (rows_finished_) return;
  rows_finished_ = true;
  if (data_open_) file_.Write(data_page_number_, data_page_.Finish());
  data_open_ = false;
  if (lval_open_) file_.Write(lval_page_number_, lval_page_.Finish());
  lval_open_ = false;
  usage_map_ = maps_.Add(BuildUsageMap(file_, data_pages_));
  free_map_ = maps_.Add(EmptyUsageMap());
}

int TableWriter::ColumnIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layout_.size(); ++i) {
    if (SameTextAscii(layout_[i].column.name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<Column> TableWriter::columns() const {
  std::vector<Column> out;
  for (const ColumnLayout& l : layout_) out.push_back(l.column);
  return out;
}

void TableWriter::SetColumnProperties(int column, bool autoNumber, bool required, std::string defaultValue,
                                      std::string validationRule) {
  // at() throws for an index outside the table, including a negative one, which turns into a huge
  // unsigned value.
  Column& c = layout_.at(static_cast<std::size_t>(column)).column;
  if (autoNumber && c.type != ColumnType::kLong) {
    throw Error("table \"" + name_ + "\": column \"" + c.name + "\" must be Long to be an AutoNumber");
  }
  // Settings are merged, not replaced: a flag can be turned on but not off, and an empty string
  // keeps the earlier text. Several calls for one column therefore add up.
  c.autoNumber = c.autoNumber || autoNumber;
  c.required = c.required || required;
  if (!defaultValue.empty()) c.defaultValue = std::move(defaultValue);
  if (!validationRule.empty()) c.validationRule = std::move(validationRule);
}

// Has to be called before WriteDefinition, which encodes the indexes known at that time. The spec
// is checked in full before it is added, so a failed call leaves indexes_ unchanged. The number
// returned is its position in that list.
int TableWriter::AddIndex(IndexSpec index) {
  const std::string what = "table \"" + name_ + "\", index \"" + index.name + "\"";
  CheckName(index.name, "index");
  if (index.columns.empty() || index.columns.size() > static_cast<std::size_t>(access::kIndexColumnSlots)) {
    throw Error(what + ": an index has 1 to 10 columns");
  }
  for (const IndexColumn& c : index.columns) {
    const ColumnType type = layout_.at(static_cast<std::size_t>(c.column)).column.type;
    if (type == ColumnType::kOle) throw Error(what + ": an OLE Object column cannot be indexed");
  }
  for (const IndexSpec& other : indexes_) {
    if (SameTextAscii(other.name, index.name)) throw Error(what + ": two indexes of that name");
    if (index.kind == IndexKind::kPrimary && other.kind == IndexKind::kPrimary) {
      throw Error(what + ": the table has a primary key already");
    }
  }
  if (index.kind == IndexKind::kPrimary) index.unique = true;
  indexes_.push_back(std::move(index));
  return static_cast<int>(indexes_.size() - 1);
}

// The maps must exist before their pointers go into the definition, so the rows are finished
// first. Each real index then gets a root page holding an empty leaf, because the encoded indexes
// name these pages.
std::uint32_t TableWriter::WriteDefinition() {
  FinishRows();
  const std::uint32_t realCount = RealIndexCount(indexes_);
  std::vector<std::uint32_t> roots;
  for (std::uint32_t r = 0; r < realCount; ++r) {
    roots.push_back(file_.Allocate());
    Page leaf{};
    FillEmptyLeaf(leaf.data(), tdef_page_);
    file_.Write(roots.back(), leaf);
  }
  const EncodedIndexes encoded = EncodeIndexes(indexes_, roots, row_count_);

  std::string def(kColumnsStart, '\0');
  // Valid only until def grows. The header fields are all set before the first append, and the
  // length at the end fetches the address anew.
  auto* d = reinterpret_cast<std::uint8_t*>(def.data());
  d[0] = 0x02;
  d[1] = 0x01;
  Store32(d + 12, kStructureTag);
  // The field has 32 bits, so a larger row count is stored as the highest value it can hold.
  Store32(d + 16, static_cast<std::uint32_t>(std::min<std::uint64_t>(row_count_, 0xFFFFFFFFu)));
  d[24] = 0x01;
  d[40] = system_table_ ? 0x53 : 0x4E;
  Store16(d + 41, static_cast<std::uint32_t>(layout_.size()));
  Store16(d + 43, static_cast<std::uint32_t>(var_count_));
  Store16(d + 45, static_cast<std::uint32_t>(layout_.size()));
  Store32(d + access::kJet4Layout.tdefIndexCountOffset, encoded.logicalCount);
  Store32(d + access::kJet4Layout.tdefRealIndexCountOffset, encoded.realCount);
  Store32(d + 55, usage_map_);
  Store32(d + 59, free_map_);
  def += encoded.realCounts;
  for (const ColumnLayout& l : layout_) {
    std::uint8_t e[kColumnEntrySize] = {};
    const Column& c = l.column;
    e[0] = static_cast<std::uint8_t>(AccessKind(c.type));
    Store32(e + 1, kStructureTag);
    Store16(e + 5, static_cast<std::uint32_t>(l.number));
    // A fixed column has var_index -1, which would be stored as FFFF; it gets 0 instead.
    Store16(e + 7, static_cast<std::uint32_t>(std::max(l.var_index, 0)));
    Store16(e + 9, static_cast<std::uint32_t>(l.number));
    if (c.type == ColumnType::kDecimal) {
      e[11] = static_cast<std::uint8_t>(c.precision);
      e[12] = static_cast<std::uint8_t>(c.scale);
    } else {
      Store16(e + 11, 0x0409);  // General sort order
    }
    std::uint8_t flags = IsFixed(c.type) ? access::kColumnFixed | access::kColumnUpdatable : access::kColumnUpdatable;
    if (c.autoNumber) flags = static_cast<std::uint8_t>(flags | access::kColumnAutoLong);
    e[access::kJet4Layout.colFlagsOffset] = flags;
    Store16(e + 21, static_cast<std::uint32_t>(l.fixed_offset));
    Store16(e + 23, static_cast<std::uint32_t>(ColumnLength(c)));
    def.append(reinterpret_cast<const char*>(e), sizeof e);
  }
  std::string name;
  // The names follow after all column entries, in the same order. The length before each is in
  // bytes, not characters: "ID" is preceded by 4.
  for (const ColumnLayout& l : layout_) {
    name.clear();
    AppendUtf16(l.column.name, name);
    std::uint8_t len[2];
    Store16(len, static_cast<std::uint32_t>(name.size()));
    def.append(reinterpret_cast<const char*>(len), 2);
    def += name;
  }
  def += encoded.definitions;
  def += "\xFF\xFF";  // end of the (empty) list of long-value column maps
  // Set last because the total is known only now. The first 8 bytes, the page header, are not
  // counted.
  Store32(reinterpret_cast<std::uint8_t*>(def.data()) + 8, static_cast<std::uint32_t>(def.size() - 8));
  WriteDefinitionPages(def);
  return tdef_page_;
}

// The first page carries the definition from its start; each further page
// repeats the 8-byte page header and continues the definition.
void TableWriter::WriteDefinitionPages(const std::string& def) {
  constexpr std::size_t kMore = kPageSize - 8;
  // With 4096-byte pages, a definition of 9000 bytes leaves 4904 for further pages of 4088 each,
  // so extra is 2 and the pages carry 4096, 4088 and 816 bytes of it.
  const std::size_t more = def.size() <= static_cast<std::size_t>(kPageSize) ? 0 : def.size() - kPageSize;
  const auto extra = static_cast<std::uint32_t>((more + kMore - 1) / kMore);
  // The catalog's definition has to fit its one fixed page; other tables may continue on further
  // pages.
  if (extra > 0 && system_table_ && tdef_page_ == access::kCatalogPage) {
    throw Error("table \"" + name_ + "\": definition does not fit its page");
  }
  const std::uint32_t first_extra = extra > 0 ? file_.Allocate(extra) : 0;
  std::size_t pos = 0;
  for (std::uint32_t k = 0; k <= extra; ++k) {
    Page page{};
    std::size_t at = 0;
    // The first page gets these two bytes from def itself, so only the further pages need them
    // set.
    if (k > 0) {
      page[0] = 0x02;
      page[1] = 0x01;
      at = 8;
    }
    const std::size_t n = std::min(def.size() - pos, static_cast<std::size_t>(kPageSize) - at);
    std::memcpy(page.data() + at, def.data() + pos, n);
    pos += n;
    // Bytes 2 to 7 are zero in def and are filled in here for each page: the free bytes at its
    // end, then the number of the next page, or 0 on the last.
    Store16(page.data() + 2, static_cast<std::uint32_t>(kPageSize - (at + n)));
    Store32(page.data() + 4, k < extra ? first_extra + k : 0);
    file_.Write(k == 0 ? tdef_page_ : first_extra + k - 1, page);
  }
}

}  // namespace tablorn::mkmdb
