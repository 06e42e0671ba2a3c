// One value of a reader row as the engine holds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "access/column.h"
#include "access/row_cursor.h"

namespace tablorn::engine::detail {

// One value of a table as the engine holds it (see translate.h): text as
// UTF-8, whole numbers and Yes/No (-1/0) as integers, Currency as an integer
// of ten-thousandths, Decimal as the text of its exact digits, Single,
// Double and Date/Time as reals, binary values as bytes.
struct Cell {
  enum class Type : uint8_t { kNull, kInteger, kReal, kText, kBlob };
  Type type = Type::kNull;
  int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // kText, kBlob: valid until the cursor moves or `scratch` changes
};

// The cell of `column` on the cursor's current row. Texts that the reader
// does not hold as text (GUIDs, extended dates) are built in `scratch`.
Cell ReadCell(access::RowCursor& rows, const access::Column& column, int index, std::string& scratch);

// True when the values of a column of this kind can be looked up by
// equality (everything but binary values).
bool IsKeyKind(access::ColumnKind kind);

}  // namespace tablorn::engine::detail
