// Assembling memo and OLE values from inline data, one long-value row or a chain of them.
#include "access/long_value.h"

#include "access/bytes.h"
#include "access/page_rows.h"

namespace tablorn::access::detail {

std::string Describe(const ValuePlace& place) {
  return "table \"" + *place.table + "\", row " + std::to_string(place.row) + ", column \"" + *place.column + "\"";
}

void LongValueReader::Fail(const ValuePlace& place, const std::string& what) const {
  db_.file.Fail(Describe(place) + ": " + what);
}

LongValueReader::LongValueReader(DatabaseState& db) : db_(db), page_(static_cast<std::size_t>(db.layout().pageSize)) {}

void LongValueReader::Row(std::uint32_t pointer, const std::uint8_t*& data, std::uint32_t& size,
                          const ValuePlace& place) {
  const std::uint32_t page = PointerPage(pointer);
  if (page == 0 || page >= db_.file.PageCount()) {
    Fail(place, "the long value points to page " + std::to_string(page) + ", outside the file");
  }
  if (page != pageNumber_) {
    pageNumber_ = 0;
    db_.file.ReadPages(page, 1, page_.data());
    pageNumber_ = page;
  }
  RowSpan span;
  if (page_[0] != static_cast<std::uint8_t>(PageType::kData) ||
      !FindRow(page_.data(), db_.layout(), PointerRow(pointer), span)) {
    Fail(place, "the long value's row " + std::to_string(PointerRow(pointer)) + " on page " + std::to_string(page) +
                    " does not exist");
  }
  data = page_.data() + span.start;
  size = span.end - span.start;
}

void LongValueReader::Read(const std::uint8_t* ref, std::uint32_t size, std::string& out, const ValuePlace& place) {
  if (size < kLongValueHeaderSize) Fail(place, "damaged long value reference");
  const std::uint32_t word = Load32(ref);
  const std::uint32_t length = word & kLongValueLengthMask;
  const std::uint32_t kind = word & kLongValueKindMask;
  if (length > db_.file.Size()) {
    Fail(place, "long value of " + std::to_string(length) + " bytes is larger than the file");
  }
  out.clear();
  if (kind == kLongValueInline) {
    if (length > size - kLongValueHeaderSize) Fail(place, "inline long value longer than its row");
    out.assign(reinterpret_cast<const char*>(ref + kLongValueHeaderSize), length);
    return;
  }
  const std::uint8_t* data = nullptr;
  std::uint32_t rowSize = 0;
  std::uint32_t pointer = Load32(ref + 4);
  if (kind == kLongValueSingleRow) {
    Row(pointer, data, rowSize, place);
    if (length > rowSize) Fail(place, "long value longer than its row");
    out.assign(reinterpret_cast<const char*>(data), length);
    return;
  }
  if (kind != 0) Fail(place, "unknown long value type");
  // A chain: every row adds at least one byte, so the loop ends after at
  // most `length` rows.
  out.reserve(length);
  while (out.size() < length) {
    if (pointer == 0) {
      Fail(place,
           "long value chain ends after " + std::to_string(out.size()) + " of " + std::to_string(length) + " bytes");
    }
    Row(pointer, data, rowSize, place);
    if (rowSize <= 4) Fail(place, "empty piece in a long value chain");
    pointer = Load32(data);
    const std::uint32_t take = std::min<std::uint32_t>(rowSize - 4, length - static_cast<std::uint32_t>(out.size()));
    out.append(reinterpret_cast<const char*>(data + 4), take);
  }
}

}  // namespace tablorn::access::detail
