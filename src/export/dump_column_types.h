// The MySQL column types that hold every value of an Access column exactly.
#pragma once

#include <string>

#include "access/column.h"

namespace tablorn {

// How a dumped value is written; what the column's values are, beyond the
// form the record source gives them in.
enum class DumpValueKind : uint8_t {
  kInteger,
  kBoolean,
  kCurrency,
  kSingle,
  kDouble,
  kDecimal,
  kDateTime,
  kText,
  kBytes
};

// The MySQL type of one Access column.
struct MySqlColumnType {
  std::string name;  // "INT", "VARCHAR(50)", "DATETIME(3)" ...
  DumpValueKind value = DumpValueKind::kText;
  bool text = false;     // a character type (its values are quoted texts)
  bool blob = false;     // TEXT or BLOB: an index over it needs a prefix length
  int keyBytes = 0;      // most bytes one value takes in an index (utf8mb4: 4 a character); 0 for blobs
  int rowBytes = 0;      // bytes it counts towards MySQL's 65,535-byte row limit
  bool integer = false;  // a whole-number type; AUTO_INCREMENT only goes on these
};

// The type of `column`. `fractionalSeconds`: a Date/Time column whose values
// have milliseconds gets DATETIME(3). `asBlob`: a Text column written as
// TEXT, for a table whose VARCHARs would pass the row limit.
MySqlColumnType MySqlTypeOf(const access::Column& column, bool fractionalSeconds, bool asBlob = false);

}  // namespace tablorn
