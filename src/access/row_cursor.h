// A cursor over the rows of one table, with typed accessors for their values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "access/column.h"
#include "access/database.h"
#include "access/values.h"

namespace tablorn::access {

namespace detail {
class CursorState;
}

// Streams the rows of one table in storage order: deleted rows are skipped
// and moved (overflow) rows are read where they belong. Only the current
// row is held; views returned by the accessors stay valid until the next
// Next() (or until the same column is read again with another accessor).
// Nothing is allocated per value once the buffers have grown.
//
// Accessors take the column's index in TableDef::columns and the kind
// they serve; asking a column of another kind throws tablorn::Error. A NULL
// value reads as 0, false or empty; ask IsNull first.
class RowCursor {
 public:
  RowCursor(const Database& database, const TableDef& table);
  // Internal: utf8 delivers text in UTF-8 whatever the database's text
  // character set (the catalog's names).
  RowCursor(std::shared_ptr<detail::DatabaseState> state, const TableDef& table, bool utf8 = false);
  ~RowCursor();
  RowCursor(RowCursor&&) noexcept;
  RowCursor& operator=(RowCursor&&) noexcept;

  // Moves to the next row; false after the last one.
  bool Next();
  // Rows returned so far.
  std::uint64_t RowNumber() const;
  const TableDef& Table() const;

  bool IsNull(int column) const;
  // Yes/No (never NULL).
  bool AsBool(int column) const;
  // Byte, Integer, Long, BigInt, and Currency in ten-thousandths; Yes/No as
  // 0/1; Complex: the row's key into the column's values.
  std::int64_t AsInt64(int column) const;
  // Single (widened), Double, and Date/Time as stored: days since
  // 1899-12-30, the fraction the time of day (counting away from zero
  // before that date).
  double AsDouble(int column) const;
  // Single as stored.
  float AsSingle(int column) const;
  // Numeric (Decimal), exact.
  Decimal AsDecimal(int column) const;
  // Date/Time Extended.
  ExtendedDateTime AsExtendedDateTime(int column) const;
  // Text and Memo in the database's text character set (UTF-8 by default);
  // Complex columns in their text form: the attachments' file names, or
  // the values' canonical texts, joined with "; " in storage order.
  std::string_view AsText(int column);
  // Binary, BigBinary, OLE and unknown kinds: every stored byte; GUID: the
  // 16 stored bytes (see AppendGuidText).
  std::string_view AsBytes(int column);

 private:
  std::unique_ptr<detail::CursorState> state_;
};

}  // namespace tablorn::access

namespace tablorn::access {

// Appends the canonical text of a column's value on the current row
// (nothing for NULL): Yes/No "1"/"0"; integers in decimal; Currency and
// Decimal exact with every digit of their scale; Single and Double in the
// shortest form that reads back to the same value; Date/Time as
// "YYYY-MM-DD HH:MM:SS[.mmm]"; GUID "{...}"; text as delivered; binary
// values as uppercase hexadecimal; complex columns in their text form.
void AppendCanonicalText(RowCursor& rows, int column, std::string& out);

}  // namespace tablorn::access
