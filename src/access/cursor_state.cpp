// Walking a table's data pages row by row: overflow rows, long values and NULLs.
#include "access/cursor_state.h"

#include <algorithm>

#include "access/bytes.h"
#include "access/page_rows.h"
#include "access/table_damage.h"
#include "access/usage_map.h"
#include "ulib/error.h"

namespace tablorn::access::detail {
namespace {

// Data pages read at once when they follow each other in the file.
constexpr std::uint32_t kBlockPages = 32;
// Overflow pointers are followed this many times at most.
constexpr int kMaxOverflowHops = 4;

}  // namespace

CursorState::CursorState(std::shared_ptr<DatabaseState> db, TableDef table, bool utf8)
    : db_(std::move(db)),
      table_(std::move(table)),
      layout_(db_->layout()),
      longValues_(*db_),
      decoder_(db_->header.codePage, utf8 ? std::string("UTF-8") : db_->options.textCharset),
      raw_(table_.columns.size()),
      text_(table_.columns.size()),
      complex_(table_.columns.size()) {
  pages_ = ReadUsageMap(*db_, table_.storage.usageMap, "table \"" + table_.name + "\"");
  block_.resize(static_cast<std::size_t>(kBlockPages) * static_cast<std::size_t>(layout_.pageSize));
  overflow_.resize(static_cast<std::size_t>(layout_.pageSize));
}

ValuePlace CursorState::Place(int column) const {
  return ValuePlace{&table_.name, &table_.columns[static_cast<std::size_t>(column)].name, rowNumber_};
}

void CursorState::Fail(int column, const std::string& what) const {
  db_->file.Fail(Describe(Place(column)) + ": " + what);
}

bool CursorState::LoadNextPage() {
  while (nextPage_ < pages_.size()) {
    const std::uint32_t page = pages_[nextPage_++];
    if (page < blockFirst_ || page >= blockFirst_ + blockCount_) {
      // One read for this page and the listed pages right after it.
      std::uint32_t count = 1;
      while (count < kBlockPages && nextPage_ - 1 + count < pages_.size() &&
             pages_[nextPage_ - 1 + count] == page + count) {
        ++count;
      }
      db_->file.CheckUnchanged();
      blockCount_ = 0;
      db_->file.ReadPages(page, count, block_.data());
      blockFirst_ = page;
      blockCount_ = count;
    }
    const std::uint8_t* p =
        block_.data() + static_cast<std::size_t>(page - blockFirst_) * static_cast<std::size_t>(layout_.pageSize);
    // A page the map lists that is not one of the table's data pages holds
    // none of its rows; whether rows were lost with it the row count tells
    // at the end (a map can keep a page freed and reused by another table).
    if (!IsDataPageOf(p, table_.definitionPage)) {
      if (foreignPage_.empty()) foreignPage_ = ForeignPageText(*db_, p, page);
      continue;
    }
    page_ = p;
    pageNumber_ = page;
    rowCount_ = RowCountOf(p, layout_);
    rowIndex_ = 0;
    return true;
  }
  // The whole table was read: fewer rows than its definition records were
  // lost on pages the map no longer lists or that no longer hold them. More
  // rows lose nothing, and files Access wrote have counts that lag behind
  // their rows (Compact and Repair recounts), so those are read as they are.
  if (rowNumber_ < table_.rowCountHint) {
    std::string what = RowCountText(table_.rowCountHint, rowNumber_);
    if (!foreignPage_.empty()) what += "; " + foreignPage_;
    FailDamaged(what);
  }
  return false;
}

void CursorState::FailTable(const std::string& what) const { db_->file.Fail("table \"" + table_.name + "\": " + what); }

void CursorState::FailDamaged(const std::string& what) const {
  db_->file.Fail("table \"" + table_.name + "\" is damaged: " + what);
}

void CursorState::LoadRow(const std::uint8_t* page, unsigned index, int depth) {
  RowSpan span;
  if (!FindRow(page, layout_, index, span)) {
    FailTable("damaged row offsets on page " + std::to_string(pageNumber_));
  }
  if ((span.flags & kRowOverflowPointer) != 0) {
    if (span.end - span.start < 4 || depth >= kMaxOverflowHops) {
      FailTable("damaged overflow row on page " + std::to_string(pageNumber_));
    }
    const std::uint32_t pointer = Load32(page + span.start);
    const std::uint32_t target = PointerPage(pointer);
    if (target == 0 || target >= db_->file.PageCount()) {
      FailTable("overflow row points to page " + std::to_string(target) + ", outside the file");
    }
    db_->file.ReadPages(target, 1, overflow_.data());
    if (overflow_[0] != static_cast<std::uint8_t>(PageType::kData)) {
      FailTable("overflow row points to page " + std::to_string(target) + ", not a data page");
    }
    LoadRow(overflow_.data(), PointerRow(pointer), depth + 1);
    return;
  }
  if (!ParseRow(layout_, table_.storage.varColumns > 0, page + span.start, span.end - span.start, row_)) {
    FailTable("damaged row " + std::to_string(index) + " on page " + std::to_string(pageNumber_));
  }
}

bool CursorState::Next() {
  hasRow_ = false;
  for (;;) {
    while (page_ != nullptr && rowIndex_ < rowCount_) {
      const unsigned index = rowIndex_++;
      RowSpan span;
      // Deleted rows, and rows moved elsewhere (read through their pointer).
      if (FindRow(page_, layout_, index, span) && (span.flags & kRowDeleted) != 0) continue;
      LoadRow(page_, index, 0);
      ++rowNumber_;
      hasRow_ = true;
      return true;
    }
    if (!LoadNextPage()) {
      page_ = nullptr;
      return false;
    }
  }
}

const Column& CursorState::Check(int column, std::initializer_list<ColumnKind> kinds) const {
  if (column < 0 || static_cast<std::size_t>(column) >= table_.columns.size()) {
    throw Error("table \"" + table_.name + "\" has no column " + std::to_string(column));
  }
  const Column& c = table_.columns[static_cast<std::size_t>(column)];
  if (!hasRow_) throw Error("table \"" + table_.name + "\": no current row");
  if (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end()) {
    throw Error("table \"" + table_.name + "\", column \"" + c.name + "\": a " + std::string(ColumnKindName(c.kind)) +
                " column read as another kind");
  }
  return c;
}

bool CursorState::Bool(int column) const {
  const Column& c = table_.columns[static_cast<std::size_t>(column)];
  return MaskBit(row_, c.storage.number);
}

bool CursorState::IsNull(int column) {
  const Column& c = Check(column, {});
  if (c.kind == ColumnKind::Boolean && !c.calculated) return false;
  const std::uint8_t* bytes;
  std::uint32_t size;
  if (c.calculated) {
    // A calculated result that came out NULL is stored empty.
    return !Value(column, bytes, size) || (size == 0 && c.kind != ColumnKind::Text && c.kind != ColumnKind::Memo);
  }
  const Presence presence = ColumnBytes(row_, c.storage, bytes, size);
  if (presence == Presence::Damaged) Fail(column, "value lies outside its row");
  return presence == Presence::Null;
}

bool CursorState::Value(int column, const std::uint8_t*& bytes, std::uint32_t& size) {
  const Column& c = table_.columns[static_cast<std::size_t>(column)];
  const Presence presence = ColumnBytes(row_, c.storage, bytes, size);
  if (presence == Presence::Damaged) Fail(column, "value lies outside its row");
  if (presence == Presence::Null) return false;
  if (c.kind == ColumnKind::Memo || c.kind == ColumnKind::Ole) {
    std::string& raw = raw_[static_cast<std::size_t>(column)];
    longValues_.Read(bytes, size, raw, Place(column));
    bytes = reinterpret_cast<const std::uint8_t*>(raw.data());
    size = static_cast<std::uint32_t>(raw.size());
  }
  if (c.calculated && size >= static_cast<std::uint32_t>(kCalculatedDataOffset)) {
    const std::uint32_t length = Load32(bytes + kCalculatedLengthOffset);
    bytes += kCalculatedDataOffset;
    size = std::min(length, size - static_cast<std::uint32_t>(kCalculatedDataOffset));
  }
  return true;
}

const ComplexTexts& CursorState::Complex(int column) {
  auto& slot = complex_[static_cast<std::size_t>(column)];
  if (!slot)
    slot = std::make_unique<ComplexTexts>(ReadComplexTexts(db_, table_.columns[static_cast<std::size_t>(column)]));
  return *slot;
}

}  // namespace tablorn::access::detail
