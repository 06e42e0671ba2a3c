// The row cursor's typed accessors over the cursor state.
#include "access/row_cursor.h"

#include <charconv>

#include "access/bytes.h"
#include "access/cursor_state.h"

namespace tablorn::access {

using detail::CursorState;

RowCursor::RowCursor(const Database& database, const TableDef& table) : RowCursor(database.State(), table) {}
RowCursor::RowCursor(std::shared_ptr<detail::DatabaseState> state, const TableDef& table, bool utf8)
    : state_(std::make_unique<CursorState>(std::move(state), table, utf8)) {}
RowCursor::~RowCursor() = default;
RowCursor::RowCursor(RowCursor&&) noexcept = default;
RowCursor& RowCursor::operator=(RowCursor&&) noexcept = default;

bool RowCursor::Next() { return state_->Next(); }
std::uint64_t RowCursor::RowNumber() const { return state_->RowNumber(); }
const TableDef& RowCursor::Table() const { return state_->Table(); }
bool RowCursor::IsNull(int column) const { return state_->IsNull(column); }

bool RowCursor::AsBool(int column) const {
  const Column& c = state_->Check(column, {ColumnKind::Boolean});
  if (!c.calculated) return state_->Bool(column);
  const std::uint8_t* p;
  std::uint32_t n;
  return state_->Value(column, p, n) && n >= 1 && p[0] != 0;
}

std::int64_t RowCursor::AsInt64(int column) const {
  const Column& c = state_->Check(column, {ColumnKind::Byte, ColumnKind::Integer, ColumnKind::Long, ColumnKind::BigInt,
                                           ColumnKind::Currency, ColumnKind::Boolean, ColumnKind::Complex});
  if (c.kind == ColumnKind::Boolean) return AsBool(column) ? 1 : 0;
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return 0;
  const std::uint32_t need = NaturalSize(c.kind, 8);
  if (n < need) state_->Fail(column, "value shorter than its type");
  switch (need) {
    case 1: return p[0];
    case 2: return static_cast<std::int16_t>(Load16(p));
    case 4: return static_cast<std::int32_t>(Load32(p));
    default: return static_cast<std::int64_t>(Load64(p));
  }
}

double RowCursor::AsDouble(int column) const {
  const Column& c = state_->Check(column, {ColumnKind::Single, ColumnKind::Double, ColumnKind::DateTime});
  if (c.kind == ColumnKind::Single) return AsSingle(column);
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return 0;
  if (n < 8) state_->Fail(column, "value shorter than its type");
  return LoadDouble(p);
}

float RowCursor::AsSingle(int column) const {
  state_->Check(column, {ColumnKind::Single});
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return 0;
  if (n < 4) state_->Fail(column, "value shorter than its type");
  return LoadFloat(p);
}

std::string_view RowCursor::AsText(int column) {
  const Column& c = state_->Check(column, {ColumnKind::Text, ColumnKind::Memo, ColumnKind::Complex});
  std::string& text = state_->TextBuffer(column);
  text.clear();
  if (c.kind == ColumnKind::Complex) {
    if (IsNull(column)) return {};
    const auto& texts = state_->Complex(column);
    const auto it = texts.find(static_cast<std::int32_t>(AsInt64(column)));
    return it == texts.end() ? std::string_view() : std::string_view(it->second);
  }
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return {};
  state_->Decoder().Decode(p, n, text);
  return text;
}

std::string_view RowCursor::AsBytes(int column) {
  state_->Check(column,
                {ColumnKind::Binary, ColumnKind::BigBinary, ColumnKind::Ole, ColumnKind::Guid, ColumnKind::Unknown});
  const std::uint8_t* p;
  std::uint32_t n;
  if (!state_->Value(column, p, n)) return {};
  return std::string_view(reinterpret_cast<const char*>(p), n);
}

}  // namespace tablorn::access
